#pragma once
// A loopback HTTP/1.1 server for tests: listens on 127.0.0.1 at a free port, serves each
// connection on its own thread through a handler, records what it received, and stops (closing
// every connection, joining every thread) when destroyed. Each connection lives at most 30 s.
//
//   TestHttpServer server([](const TestHttpServer::Received& r) {
//     return r.path == "/hello" ? TestHttpServer::Answer(200, "OK", "hi") : TestHttpServer::Hang();
//   });
//   http.Get(server.Url("/hello"), owner);
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace inward {

class TestHttpServer {
public:
  struct Received {
    std::string method;
    std::string path;
    std::string body;
    std::string authorization;  // the header's value, empty when none came
    std::string contentType;
  };
  struct Reply {
    enum class Kind { Answer, Hang, Drop };
    Kind kind = Kind::Answer;
    std::string raw;  // the whole answer as sent (Answer)
    int delayMs = 0;  // before it is sent
  };
  using Handler = std::function<Reply(const Received&)>;

  static Reply Answer(int status, const std::string& reason, const std::string& body, const std::string& headers = {}) {
    Reply r;
    r.raw = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    return r;
  }
  // Reads the request and never answers (until the client gives up or the server stops).
  static Reply Hang() { return {Reply::Kind::Hang, {}, 0}; }
  // Closes the connection as soon as the request is read.
  static Reply Drop() { return {Reply::Kind::Drop, {}, 0}; }

  explicit TestHttpServer(Handler h) : handler(std::move(h)) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;  // Port() stays 0: the test fails on its first request
    }
    port = ntohs(addr.sin_port);
    acceptor = std::thread([this] { AcceptLoop(); });
  }

  ~TestHttpServer() {
    stop = true;
    if (acceptor.joinable()) acceptor.join();
    for (std::thread& t : connections) t.join();
    if (listener >= 0) ::close(listener);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  std::vector<Received> Requests() const {
    std::lock_guard lock(mutex);
    return received;
  }
  // Connections left hanging that the client closed.
  int ClosedByClient() const { return closedByClient.load(); }

private:
  void AcceptLoop() {
    while (!stop) {
      pollfd p{listener, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      connections.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  bool Expired(std::chrono::steady_clock::time_point start) const {
    return stop || std::chrono::steady_clock::now() - start > std::chrono::seconds(30);
  }

  // Reads more into `in`; false when the peer closed, the server stops or the time is up.
  bool ReadMore(int fd, std::string& in, std::chrono::steady_clock::time_point start) {
    while (!Expired(start)) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      in.append(buffer, static_cast<size_t>(n));
      return true;
    }
    return false;
  }

  static std::string Header(const std::string& head, const std::string& name) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string key = "\r\n" + name + ":";
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find(key);
    if (at == std::string::npos) return {};
    size_t from = at + key.size();
    while (from < head.size() && head[from] == ' ') ++from;
    return head.substr(from, head.find("\r\n", from) - from);
  }

  void Serve(int fd) {
    const auto start = std::chrono::steady_clock::now();
    std::string in;
    size_t headEnd;
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadMore(fd, in, start)) return;
    }
    const std::string head = in.substr(0, headEnd + 2);
    Received r;
    const size_t space = head.find(' ');
    r.method = head.substr(0, space);
    r.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    r.authorization = Header(head, "Authorization");
    r.contentType = Header(head, "Content-Type");
    const std::string length = Header(head, "Content-Length");
    const size_t bodyBytes = length.empty() ? 0 : std::stoul(length);
    while (in.size() < headEnd + 4 + bodyBytes) {
      if (!ReadMore(fd, in, start)) return;
    }
    r.body = in.substr(headEnd + 4, bodyBytes);
    {
      std::lock_guard lock(mutex);
      received.push_back(r);
    }
    const Reply reply = handler(r);
    if (reply.kind == Reply::Kind::Drop) return;
    if (reply.kind == Reply::Kind::Hang) {
      std::string ignored;
      while (ReadMore(fd, ignored, start)) ignored.clear();
      if (!Expired(start)) ++closedByClient;
      return;
    }
    const auto sendAt = start + std::chrono::milliseconds(reply.delayMs);
    while (std::chrono::steady_clock::now() < sendAt && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (size_t sent = 0; sent < reply.raw.size() && !stop;) {
      const ssize_t n = ::send(fd, reply.raw.data() + sent, reply.raw.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up (a capped body)
      sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string ignored;
    while (ReadMore(fd, ignored, start)) ignored.clear();  // until the client closes its side
  }

  Handler handler;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread acceptor;
  std::vector<std::thread> connections;  // touched by the acceptor only, joined after it
  mutable std::mutex mutex;
  std::vector<Received> received;
  std::atomic<int> closedByClient{0};
};

}  // namespace inward
