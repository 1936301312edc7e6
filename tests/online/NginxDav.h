#pragma once
// A real WebDAV server for the cloud store's tests: Debian's nginx with its DAV module, started on
// a free loopback port with a configuration, a document root, temporary folders and a pid file of
// its own under a temporary folder, in the foreground as one process (no master, no workers, so
// no user switch: it runs the same as root and as anyone else), and stopped when this goes.
// With `user` set, every request needs that basic-auth login ({PLAIN} entry in an htpasswd file).
//
// Without nginx, Available() is false and Why() says so; tests then skip, or fail when CI=true.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace inward::test {

class NginxDav {
public:
  NginxDav(const std::filesystem::path& folder, std::string user = {}, std::string password = {}) : dir(folder) {
    binary = Find();
    if (binary.empty()) {
      why = "nginx not installed";
      return;
    }
    std::filesystem::create_directories(dir / "root");
    std::filesystem::create_directories(dir / "tmp");
    if (!user.empty()) std::ofstream(dir / "htpasswd") << user << ":{PLAIN}" << password << "\n";
    for (int attempt = 0; attempt < 5 && !pid; ++attempt) Launch(!user.empty());
  }
  ~NginxDav() { Stop(); }
  NginxDav(const NginxDav&) = delete;
  NginxDav& operator=(const NginxDav&) = delete;

  bool Available() const { return pid > 0; }
  const std::string& Why() const { return why; }
  int Port() const { return port; }
  std::string Base(const std::string& path = "/cloud") const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  // Where a document PUT at Base(path)/name lands.
  std::filesystem::path Root() const { return dir / "root"; }
  std::string ErrorLog() const {
    std::ifstream in(dir / "error.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = 0;
  }

  // The test's verdict when nginx is missing: skip, except on CI.
  static bool MustHave() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
  }

private:
  static std::string Find() {
    for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"}) {
      if (::access(p, X_OK) == 0) return p;
    }
    return {};
  }
  static int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int p = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      p = ntohs(a.sin_port);
    ::close(s);
    return p;
  }
  static bool Answers(int p) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(p));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
  }
  void Launch(bool auth) {
    port = FreePort();
    if (!port) {
      why = "no free loopback port";
      return;
    }
    const std::string d = dir.string();
    {
      std::ofstream conf(dir / "nginx.conf");
      conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
           << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log info;\n"
           << "events { worker_connections 64; }\n"
           << "http {\n  access_log " << d << "/access.log;\n"
           << "  client_body_temp_path " << d << "/tmp/body;\n  proxy_temp_path " << d << "/tmp/proxy;\n"
           << "  fastcgi_temp_path " << d << "/tmp/fastcgi;\n  uwsgi_temp_path " << d << "/tmp/uwsgi;\n"
           << "  scgi_temp_path " << d << "/tmp/scgi;\n"
           << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << d << "/root;\n"
           << "    location / {\n      dav_methods PUT DELETE MKCOL;\n      create_full_put_path on;\n"
           << "      dav_access user:rw group:r all:r;\n";
      if (auth) conf << "      auth_basic \"cloud\";\n      auth_basic_user_file " << d << "/htpasswd;\n";
      conf << "    }\n  }\n}\n";
    }
    const std::string conf = d + "/nginx.conf";
    const std::string err = d + "/error.log";
    const std::string quiet = d + "/stderr.log";
    const pid_t child = ::fork();
    if (child == 0) {
      // Only async-signal-safe calls between fork and exec: the test process has threads.
      const int out = ::open(quiet.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      ::execl(binary.c_str(), binary.c_str(), "-p", d.c_str(), "-e", err.c_str(), "-c", conf.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (child < 0) {
      why = "fork failed";
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) {
        why = "nginx ended at start (port " + std::to_string(port) + "): " + ErrorLog();
        return;
      }
      if (Answers(port)) {
        pid = child;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    why = "nginx did not answer within 5 s";
  }

  std::filesystem::path dir;
  std::string binary;
  std::string why;
  int port = 0;
  pid_t pid = 0;
};

}  // namespace inward::test
