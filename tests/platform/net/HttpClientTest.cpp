#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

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
  if (r.path == "/missing") return Server::Answer(404, "Not Found", "no such board");
  if (r.path == "/fail") return Server::Answer(500, "Internal Server Error", "oops");
  if (r.path == "/exact") return Server::Answer(200, "OK", std::string(HttpClient::maxBodyBytes, 'x'));
  if (r.path == "/big") return Server::Answer(200, "OK", std::string(HttpClient::maxBodyBytes + 1, 'x'));
  if (r.path == "/moved") return Server::Answer(302, "Found", "", "Location: /hello\r\n");
  if (r.path == "/loop") return Server::Answer(302, "Found", "", "Location: /loop\r\n");
  if (r.path == "/drop") return Server::Drop();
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
  http.Send(slow, nullptr, [&](HttpResponse r) { free = std::move(r); });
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
