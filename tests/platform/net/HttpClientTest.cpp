#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Settings.h"
#include "platform/net/TestHttpServer.h"
#include "platform/net/Url.h"

namespace inward {
namespace {

using Server = TestHttpServer;

Server::Reply Route(const Server::Received& r) {
  if (r.path == "/hello") return Server::Answer(200, "OK", "hello world");
  if (r.path == "/store/key.json") return Server::Answer(201, "Created", "");
  if (r.path == "/store/old.json") return Server::Answer(307, "Temporary Redirect", "", "Location: /store/key.json\r\n");
  if (r.path == "/missing") return Server::Answer(404, "Not Found", "no such board");
  if (r.path == "/fail") return Server::Answer(500, "Internal Server Error", "oops");
  if (r.path == "/exact") return Server::Answer(200, "OK", std::string(HttpClient::maxBodyBytes, 'x'));
  if (r.path == "/big") return Server::Answer(200, "OK", std::string(HttpClient::maxBodyBytes + 1, 'x'));
  if (r.path == "/moved") return Server::Answer(302, "Found", "", "Location: /hello\r\n");
  if (r.path == "/loop") return Server::Answer(302, "Found", "", "Location: /loop\r\n");
  if (r.path == "/drop") return Server::Drop();
  if (r.path == "/garbage") return {Server::Reply::Kind::Answer, "<html>not http</html>\r\n\r\n", 0};
  if (r.path == "/truncated")
    return {Server::Reply::Kind::Answer, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0|1|2", 0};
  if (r.path.rfind("/echo/", 0) == 0) return Server::Answer(200, "OK", r.path.substr(6));
  if (r.path == "/slow") {
    Server::Reply reply = Server::Answer(200, "OK", "late");
    reply.delayMs = 300;
    return reply;
  }
  return Server::Hang();
}

// Asks through a routine, the way game code does.
class Asker : public Component {
public:
  std::optional<HttpResponse> got;
  void Ask(HttpRequest request) { StartRoutine(Run(std::move(request))); }

private:
  Routine Run(HttpRequest request) { got = co_await HttpClient::Current().Send(std::move(request), this); }
};

class HttpClientTest : public ::testing::Test {
protected:
  Server server{Route};  // outlives the engine: the engine's end closes the connections first
  Engine engine;
  HttpClient& http = engine.Service<HttpClient>();
  Asker* asker = engine.ActiveScene().CreateObject("asker")->AddComponent<Asker>();

  // Steps frames until `done` holds or 10 s of real time have passed; the network runs in real time.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  HttpResponse Fetch(HttpRequest request) {
    asker->got.reset();
    asker->Ask(std::move(request));
    EXPECT_EQ(http.InFlight(), 1);
    EXPECT_TRUE(StepUntil([&] { return asker->got.has_value(); })) << "no answer in 10 s";
    EXPECT_EQ(http.InFlight(), 0);
    return asker->got.value_or(HttpResponse{});
  }
  HttpResponse Fetch(const std::string& path) {
    HttpRequest request;
    request.url = server.Url(path);
    return Fetch(std::move(request));
  }
};

TEST_F(HttpClientTest, GetDeliversTheBodyToTheWaitingRoutine) {
  const HttpResponse r = Fetch("/hello");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello world");
  EXPECT_EQ(r.error, "");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].authorization, "");
}

TEST_F(HttpClientTest, PutSendsBodyTypeAndBasicAuthAsGiven) {
  HttpRequest put;
  put.method = HttpRequest::Method::Put;
  put.url = server.Url("/store/key.json");
  put.body = "{\"moves\":12,\"name\":\"A|B\"}";
  put.contentType = "application/json";
  put.user = "ann";
  put.password = "s3cret";
  const HttpResponse r = Fetch(put);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 201);
  ASSERT_EQ(server.Requests().size(), 1u);
  const Server::Received got = server.Requests()[0];
  EXPECT_EQ(got.method, "PUT");
  EXPECT_EQ(got.path, "/store/key.json");
  EXPECT_EQ(got.body, put.body);
  EXPECT_EQ(got.contentType, "application/json");
  EXPECT_EQ(got.authorization, "Basic YW5uOnMzY3JldA==");  // ann:s3cret

  // Redirected: the body goes again, whole, to the new place.
  put.url = server.Url("/store/old.json");
  EXPECT_TRUE(Fetch(put).ok);
  ASSERT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(server.Requests()[2].method, "PUT");
  EXPECT_EQ(server.Requests()[2].path, "/store/key.json");
  EXPECT_EQ(server.Requests()[2].body, put.body);
}

TEST_F(HttpClientTest, AnswersAndFailuresAsTheGameSeesThem) {
  const std::string big = "response body larger than 1048576 bytes";
  struct Case {
    std::string path;
    bool ok;
    long status;
    std::string error;  // the start of it
    std::string body;
  } cases[] = {
      {"/missing", false, 404, "HTTP/1.1 404 Not Found", "no such board"},
      {"/fail", false, 500, "HTTP/1.1 500 Internal Server Error", "oops"},
      {"/moved", true, 200, "", "hello world"},
      {"/exact", true, 200, "", std::string(HttpClient::maxBodyBytes, 'x')},
      {"/big", false, 200, big, ""},
      {"/drop", false, 0, "Empty reply from server", ""},
      {"/garbage", false, 0, "Received HTTP/0.9 when not allowed", ""},
      {"/truncated", false, 200, "transfer closed with 95 bytes remaining to read", ""},
      {"/loop", false, 302, "Maximum (3) redirects followed", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = Fetch(c.path);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
    if (c.error.empty()) {
      EXPECT_EQ(r.error, "");
    }
    EXPECT_TRUE(r.body == c.body) << r.body.size() << " bytes of body";
  }
  // The loop followed three redirects and stopped: four requests reached the server.
  int loops = 0;
  for (const auto& got : server.Requests()) loops += got.path == "/loop";
  EXPECT_EQ(loops, 4);

  HttpRequest ftp;
  ftp.url = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/hello";
  const HttpResponse refused = Fetch(ftp);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("ftp"), std::string::npos) << refused.error;
}

TEST_F(HttpClientTest, ParallelRequestsEachGetTheirOwnAnswer) {
  std::vector<std::string> bodies(12);
  for (int i = 0; i < 12; ++i) {
    HttpRequest r;
    r.url = server.Url("/echo/" + std::to_string(i));
    http.Send(r, nullptr, [&bodies, i](HttpResponse got) { bodies[i] = got.ok ? got.body : got.error; });
  }
  EXPECT_EQ(http.InFlight(), 12);
  ASSERT_TRUE(StepUntil([&] { return http.InFlight() == 0; }));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bodies[i], std::to_string(i));
}

TEST_F(HttpClientTest, TotalTimeoutFromTheSettings) {
  EXPECT_EQ(Settings::GetDouble("http.totalTimeout"), 10);  // shipped, so the environment can override it
  EXPECT_EQ(Settings::GetDouble("http.connectTimeout"), 5);
  Settings::Set("http.totalTimeout", 0.3);
  const HttpResponse r = Fetch("/hang");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error.rfind("Operation timed out after", 0), 0u) << r.error;
}

TEST_F(HttpClientTest, DestroyedOwnerCancelsAndIsNeverAnswered) {
  bool ownedAnswered = false;
  std::optional<HttpResponse> free;
  HttpRequest hang;
  hang.url = server.Url("/hang");
  http.Send(hang, asker, [&](HttpResponse) { ownedAnswered = true; });
  HttpRequest slow;
  slow.url = server.Url("/slow");
  // No owner: it runs to its end although the component that asked goes away.
  const std::thread::id mainThread = std::this_thread::get_id();
  http.Send(slow, nullptr, [&](HttpResponse r) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    free = std::move(r);
  });
  asker->Ask(hang);  // the routine form, tied to the same owner
  EXPECT_EQ(http.InFlight(), 3);
  ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 3; }));

  engine.Destroy(asker->gameObject);
  engine.Step();  // destroyed at the end of this frame
  EXPECT_EQ(http.InFlight(), 1);
  // The worker drops both transfers: the server sees their connections closed.
  EXPECT_TRUE(StepUntil([&] { return server.ClosedByClient() == 2; }));
  EXPECT_TRUE(StepUntil([&] { return free.has_value(); }));
  EXPECT_EQ(free->body, "late");
  EXPECT_EQ(http.InFlight(), 0);
  EXPECT_FALSE(ownedAnswered);
}

TEST_F(HttpClientTest, EngineEndWithRequestsInFlightIsClean) {
  {
    Engine inner;
    auto* owner = inner.ActiveScene().CreateObject("owner")->AddComponent<Asker>();
    HttpRequest hang;
    hang.url = server.Url("/hang");
    owner->Ask(hang);
    HttpClient::Current().Send(hang, owner, [owner](HttpResponse r) { owner->got = std::move(r); });
    HttpClient::Current().Send(hang, nullptr, [owner](HttpResponse r) { owner->got = std::move(r); });
    ASSERT_TRUE([&] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (server.Requests().size() < 3 && std::chrono::steady_clock::now() < deadline) inner.Step();
      return server.Requests().size() == 3;
    }());
  }  // the engine ends while the server never answers: nothing is called, the worker is joined
  EXPECT_TRUE(StepUntil([&] { return server.ClosedByClient() == 3; }));
}

// Runs a program with its output discarded; the pid, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// A free loopback port (free when asked; the server takes it right after).
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// TLS is verified: a server with a self-signed certificate (openssl s_server on loopback, for the
// right address) is refused. It serves two connections: the probe that it listens, then ours. Without the openssl program the test is skipped, and fails with CI=true.
TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
  const char* ci = std::getenv("CI");
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) {
    if (ci && std::string(ci) == "true") FAIL() << "openssl not installed";
    GTEST_SKIP() << "SKIPPED: openssl not installed";
  }
  const auto dir = std::filesystem::temp_directory_path() / ("inward-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  const pid_t made = Spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                            "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                            "-addext", "subjectAltName=IP:127.0.0.1"});
  int status = -1;
  ASSERT_GT(made, 0);
  ASSERT_EQ(::waitpid(made, &status, 0), made);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "certificate not made";
  const int port = FreePort();
  const pid_t tls = Spawn({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert", cert, "-key",
                           key, "-www", "-naccept", "2"});
  ASSERT_GT(tls, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Accepts(port) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  HttpRequest get;
  get.url = "https://127.0.0.1:" + std::to_string(port) + "/";
  const HttpResponse r = Fetch(get);
  ::kill(tls, SIGTERM);
  ::waitpid(tls, &status, 0);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("SSL certificate problem", 0), 0u) << r.error;
}

TEST(UrlTest, EscapeSegmentKeepsOnlyUnreservedBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Ann Lee", "Ann%20Lee"},
      {"a/b", "a%2Fb"},
      {"what?", "what%3F"},
      {"#1", "%231"},
      {"100%", "100%25"},
      {"Ren\xC3\xA9", "Ren%C3%A9"},  // é in UTF-8
      {"safe-Text_1.2~", "safe-Text_1.2~"},
      {"a+b|c", "a%2Bb%7Cc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Url::EscapeSegment(c.in), c.out) << c.in;
}

TEST(UrlTest, PrintableMasksTheLogin) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"https://ann:s3cret@dav.example/cloud/k.json", "https://***@dav.example/cloud/k.json"},
      {"http://ann@host:8080/x", "http://***@host:8080/x"},
      {"https://host/path@x?q=a@b#c@d", "https://host/path@x?q=a@b#c@d"},  // an '@' past the authority stays
      {"http://127.0.0.1:8080/lb/add/A%40B", "http://127.0.0.1:8080/lb/add/A%40B"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::Printable(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace inward
