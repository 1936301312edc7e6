#pragma once
// HttpClient: the game's one HTTP client (an engine service). Requests run on one worker thread
// (libcurl's multi interface); the main thread never waits on the network. Answers come back in
// the input phase of a later frame, where they complete the AsyncResult a routine awaits or call
// the callback. A request tied to an owner component is cancelled when that component is
// destroyed, and its answer is never delivered.
//
//   Routine Board(HttpClient& http, std::string url) {
//     HttpResponse r = co_await http.Get(url, this);
//     if (!r.ok) Debug::Log("ERROR LOADING NETWORK: " + r.error);
//   }
//
// Limits (settings): "http.connectTimeout" and "http.totalTimeout" in seconds (5 and 10), at most
// 3 redirects, TLS verified against the system's certificates, bodies capped at 1 MiB (a longer
// answer fails with an error). URLs that carry a login ("user:password@") are never logged as
// they stand: Printable() masks it.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace inward {

class Component;

struct HttpRequest {
  enum class Method { Get, Put };
  Method method = Method::Get;
  std::string url;
  std::string body;         // sent with Put
  std::string contentType;  // of the body; empty: none sent
  // Basic authentication; empty user: none.
  std::string user;
  std::string password;
};

struct HttpResponse {
  bool ok = false;   // an answer came and its status is 2xx
  long status = 0;   // the HTTP status; 0 when no answer came
  std::string body;  // what came (also on a non-2xx status)
  std::string error; // why not ok: the transfer's error, or the status line ("HTTP/1.1 500 ...")
};

class HttpClient : public EngineService {
public:
  static constexpr std::size_t maxBodyBytes = 1u << 20;

  explicit HttpClient(Engine& engine);
  ~HttpClient() override;
  // The current engine's client (made on first use).
  static HttpClient& Current();

  // Starts the request. `owner` may be null (the request then lives until it ends).
  AsyncResult<HttpResponse> Send(HttpRequest request, Component* owner);
  AsyncResult<HttpResponse> Get(const std::string& url, Component* owner);
  // Callback form: `done` runs on the main thread, never after `owner` is gone.
  void Send(HttpRequest request, Component* owner, std::function<void(HttpResponse)> done);

  // Requests started and not yet delivered or cancelled.
  int InFlight() const;
  // The URL as it may be logged: any "user:password@" becomes "***@".
  static std::string Printable(const std::string& url);

  void OnInput() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace inward
