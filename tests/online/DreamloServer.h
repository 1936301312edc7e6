#pragma once
// The dreamlo stand-in (tests/online/dreamlo_server.py) as a test fixture: starts the script with
// python3 on a free loopback port, points "leaderboard.baseAddress" and the four codes at it, and
// stops it (SIGTERM, then waits) when destroyed. Without python3 Start() fails and the test skips,
// except under CI=true, where it fails.
//
//   DreamloServer server;
//   ASSERT_TRUE(server.Start()) << server.Problem();
//   server.Control("/control/fill/" + DreamloServer::timePublic + "/12");
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io/Settings.h"

extern char** environ;

namespace inward::test {

class DreamloServer {
public:
  static inline const std::string timePublic = "0123456789abcdef01234567";
  static inline const std::string timePrivate = "TimePrivate-Code_0123456789abcdefghijklmnopq";  // 44
  static inline const std::string hitsPublic = "fedcba9876543210fedcba98";
  static inline const std::string hitsPrivate = "HitsPrivate-Code_0123456789abcdefghijklmnopq";

  DreamloServer() = default;
  DreamloServer(const DreamloServer&) = delete;
  DreamloServer& operator=(const DreamloServer&) = delete;
  ~DreamloServer() { Stop(); }

  // True once the server prints its port; `mode` is its first read mode.
  bool Start(const std::string& mode = "normal", double slowSeconds = 3) {
    const std::string script = std::string(INWARD_SOURCE_DIR) + "/tests/online/dreamlo_server.py";
    int out[2];
    if (::pipe(out) != 0) return Fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {"python3", script, "--board", timePublic + ":" + timePrivate, "--board",
                                     hitsPublic + ":" + hitsPrivate, "--mode", mode, "--slow-seconds",
                                     std::to_string(slowSeconds), "--lifetime", "120"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      ::close(out[0]);
      pid = -1;
      return Fail("python3 cannot be started");
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[64];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    port = std::atoi(line.c_str());
    if (port <= 0) {
      Stop();
      return Fail("the server printed no port");
    }
    Settings::Set("leaderboard.baseAddress", Base());
    Settings::Set("leaderboard.timePublic", timePublic);
    Settings::Set("leaderboard.timePrivate", timePrivate);
    Settings::Set("leaderboard.hitsPublic", hitsPublic);
    Settings::Set("leaderboard.hitsPrivate", hitsPrivate);
    return true;
  }

  void Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
  int Port() const { return port; }
  const std::string& Problem() const { return problem; }
  // Tests skip without python3, but not in CI.
  static bool MustRun() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
  }

  // A blocking GET of `path` (a control path); the body, or "" when the server did not answer in 5 s.
  std::string Control(const std::string& path) const {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return {};
    timeval tv{5, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
      if (::send(s, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::close(s);
    const std::size_t body = got.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : got.substr(body + 4);
  }
  // The paths the server received, in order (control paths included).
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    const std::string text = Control("/control/requests");
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
      out.push_back(text.substr(start, at - start));
    return out;
  }

private:
  bool Fail(const std::string& why) {
    problem = why;
    return false;
  }
  pid_t pid = -1;
  int port = 0;
  std::string problem;
};

}  // namespace inward::test
