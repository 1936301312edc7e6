#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"

namespace inward {

namespace {

constexpr double defaultConnectTimeout = 5;
constexpr double defaultTotalTimeout = 10;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Debug::LogError("HTTP: CURL DID NOT INITIALISE");
  });
}

// A timeout setting in milliseconds. Zero would mean "no limit" to curl, which the game never wants.
long TimeoutMs(std::string_view key, double fallback) {
  double seconds = Settings::GetDouble(key, fallback);
  if (!(seconds > 0)) {
    Debug::LogWarning("HTTP: SETTING " + std::string(key) + " IS NOT A POSITIVE NUMBER; " +
                      std::to_string(static_cast<int>(fallback)) + " S USED");
    seconds = fallback;
  }
  return static_cast<long>(std::min(seconds, 3600.0) * 1000.0 + 0.5);
}

std::string TrimLineEnd(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// One transfer as the worker owns it. Everything here is plain data: the worker never sees the
// component that asked, nor the result it will complete.
struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;

  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t uploaded = 0;  // read position in request.body
  std::string body;
  std::string statusLine;    // the last response's first line (after redirects, the final one)
  bool bodyTooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    if (t->body.size() + n > HttpClient::maxBodyBytes) {
      t->bodyTooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) t->statusLine = TrimLineEnd(std::string(data, n));
    return n;
  }

  static size_t OnRead(char* buffer, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = std::min(size * count, t->request.body.size() - t->uploaded);
    std::memcpy(buffer, t->request.body.data() + t->uploaded, n);
    t->uploaded += n;
    return n;
  }

  // A redirect or a retried connection sends the body again from where curl asks.
  static int OnSeek(void* self, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(self);
    if (origin != SEEK_SET || offset < 0 || static_cast<size_t>(offset) > t->request.body.size()) return CURL_SEEKFUNC_FAIL;
    t->uploaded = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
  }

  // Sets the transfer up; false when curl cannot make a handle.
  bool Prepare() {
    easy = curl_easy_init();
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // The trace would print the Authorization header.
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name lookup still running when the game quits is left to end on its own.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (request.method == HttpRequest::Method::Put) {
      curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::OnRead);
      curl_easy_setopt(easy, CURLOPT_READDATA, this);
      curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Transfer::OnSeek);
      curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
      curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      // No "Expect: 100-continue" round trip: the bodies are small and some servers never answer it.
      headers = curl_slist_append(headers, "Expect:");
    }
    if (!request.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (!request.user.empty()) {
      curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
      curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
    }
    return true;
  }

  HttpResponse Finish(CURLcode code) {
    HttpResponse r;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (code != CURLE_OK) {
      if (bodyTooLarge) r.error = "response body larger than " + std::to_string(HttpClient::maxBodyBytes) + " bytes";
      else r.error = errorText[0] ? TrimLineEnd(errorText) : curl_easy_strerror(code);
      return r;
    }
    r.body = std::move(body);
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) r.error = statusLine.empty() ? "HTTP status " + std::to_string(r.status) : statusLine;
    return r;
  }
};

struct Finished {
  std::uint64_t id;
  HttpResponse response;
};

}  // namespace

struct HttpClient::Impl {
  // Main thread only.
  struct Waiter {
    bool hasOwner = false;
    Ref<Component> owner;
    AsyncResult<HttpResponse> result;
    std::function<void(HttpResponse)> done;  // set: the callback form
    bool OwnerGone() const {
      if (!hasOwner) return false;
      Component* c = owner.Get();
      return !c || c->IsDestroyed();
    }
  };
  std::map<std::uint64_t, Waiter> waiting;  // by id: delivery and cancellation in request order
  std::uint64_t nextId = 1;

  // Shared with the worker, under `mutex`.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> submitted;
  std::vector<std::uint64_t> cancelled;
  std::vector<Finished> finished;
  bool stopping = false;
  std::atomic<bool> anyFinished{false};

  CURLM* multi = nullptr;  // made with the worker; curl_multi_wakeup is the one call from other threads
  std::thread worker;
  bool workerFailed = false;

  void Start(HttpRequest request, Component* owner, AsyncResult<HttpResponse> result,
             std::function<void(HttpResponse)> done) {
    const std::uint64_t id = nextId++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    // Settings belong to the main thread's context: read here, not on the worker.
    t->connectTimeoutMs = TimeoutMs("http.connectTimeout", defaultConnectTimeout);
    t->totalTimeoutMs = TimeoutMs("http.totalTimeout", defaultTotalTimeout);
    Waiter w;
    w.hasOwner = owner != nullptr;
    w.owner = owner;
    w.result = std::move(result);
    w.done = std::move(done);
    waiting.emplace(id, std::move(w));

    EnsureWorker();
    std::lock_guard lock(mutex);
    if (!multi) {
      finished.push_back({id, HttpResponse{false, 0, {}, "HTTP transfers unavailable"}});
      anyFinished = true;
      return;
    }
    submitted.push_back(std::move(t));
    curl_multi_wakeup(multi);
  }

  void EnsureWorker() {
    if (multi || workerFailed) return;
    InitCurlOnce();
    multi = curl_multi_init();
    if (!multi) {
      workerFailed = true;
      Debug::LogError("HTTP: CURL MULTI HANDLE NOT MADE; REQUESTS FAIL");
      return;
    }
    worker = std::thread([this] { Run(); });
  }

  // The worker: adds, cancels and drives transfers; finished ones go to `finished`.
  void Run() {
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> add;
    std::vector<std::uint64_t> cancel;
    std::vector<Finished> done;
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        add.swap(submitted);
        cancel.swap(cancelled);
      }
      for (auto& t : add) {
        if (!t->Prepare() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
          done.push_back({t->id, HttpResponse{false, 0, {}, "HTTP transfer not started"}});
          continue;
        }
        const std::uint64_t id = t->id;
        active.emplace(id, std::move(t));
      }
      add.clear();
      // After the adds: a request cancelled right after it was sent comes in the same batch.
      for (std::uint64_t id : cancel) {
        auto it = active.find(id);
        if (it == active.end()) continue;  // ended already; the main thread drops its answer
        curl_multi_remove_handle(multi, it->second->easy);
        active.erase(it);
      }
      cancel.clear();

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        done.push_back({t->id, t->Finish(code)});
        curl_multi_remove_handle(multi, easy);
        active.erase(t->id);
      }
      if (!done.empty()) {
        std::lock_guard lock(mutex);
        for (auto& f : done) finished.push_back(std::move(f));
        anyFinished = true;
        done.clear();
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
  }

  void Stop() {
    if (!worker.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
  }

  void Deliver() {
    std::vector<std::uint64_t> gone;
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (it->second.OwnerGone()) {
        gone.push_back(it->first);
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    std::vector<Finished> arrived;
    if (!gone.empty() || anyFinished.load()) {
      std::lock_guard lock(mutex);
      cancelled.insert(cancelled.end(), gone.begin(), gone.end());
      arrived.swap(finished);
      anyFinished = false;
      if (!gone.empty() && multi) curl_multi_wakeup(multi);
    }
    for (Finished& f : arrived) {
      auto it = waiting.find(f.id);
      if (it == waiting.end()) continue;  // cancelled
      Waiter w = std::move(it->second);
      waiting.erase(it);
      // An earlier callback of this batch may have destroyed this owner.
      if (w.OwnerGone()) continue;
      if (w.done) w.done(std::move(f.response));
      else w.result.SetValue(std::move(f.response));
    }
  }
};

HttpClient::HttpClient(Engine&) : impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  // Cancels whatever runs: the worker drops its transfers without calling anything of the game.
  impl->Stop();
  if (impl->multi) curl_multi_cleanup(impl->multi);
}

HttpClient& HttpClient::Current() { return Engine::Current().Service<HttpClient>(); }

AsyncResult<HttpResponse> HttpClient::Send(HttpRequest request, Component* owner) {
  AsyncResult<HttpResponse> result;
  impl->Start(std::move(request), owner, result, {});
  return result;
}

AsyncResult<HttpResponse> HttpClient::Get(const std::string& url, Component* owner) {
  HttpRequest request;
  request.url = url;
  return Send(std::move(request), owner);
}

void HttpClient::Send(HttpRequest request, Component* owner, std::function<void(HttpResponse)> done) {
  if (!done) done = [](HttpResponse) {};
  impl->Start(std::move(request), owner, {}, std::move(done));
}

int HttpClient::InFlight() const {
  int n = 0;
  for (const auto& [id, w] : impl->waiting) n += w.OwnerGone() ? 0 : 1;
  return n;
}

std::string HttpClient::Printable(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < start || at >= end) return url;
  return url.substr(0, start) + "***" + url.substr(at);
}

void HttpClient::OnInput() { impl->Deliver(); }

}  // namespace inward
