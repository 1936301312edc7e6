#include <memory>

#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/CloudStore.h"

namespace inward {

WebDavCloudStore::WebDavCloudStore()
    : WebDavCloudStore(Settings::GetString("cloud.webdavBase"), Settings::GetString("cloud.webdavUser"),
                       Settings::GetString("cloud.webdavPassword")) {}

WebDavCloudStore::WebDavCloudStore(std::string b, std::string u, std::string p)
    : base(std::move(b)), user(std::move(u)), password(std::move(p)) {
  while (!base.empty() && base.back() == '/') base.pop_back();
}

std::string WebDavCloudStore::Describe() const {
  return "WebDAV " + HttpClient::Printable(base) + (user.empty() ? "" : " (with a login)");
}

bool WebDavCloudStore::Initialize() {
  if (base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0) return true;
  Debug::LogError("CLOUD: cloud.webdavBase (" + HttpClient::Printable(base) + ") IS NO http:// OR https:// ADDRESS");
  return false;
}

std::string WebDavCloudStore::UrlOf(const std::string& key) const { return base + "/" + key + ".json"; }

namespace {

// The answer's reason for the log: the status line or the transfer's error, never the body (a
// server may echo the request).
std::string Why(const HttpResponse& r) { return r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error; }

}  // namespace

AsyncResult<CloudWrite> WebDavCloudStore::ForceWrite(const std::string& key, const std::string& json, Component* owner) {
  if (!IsSafeKey(key)) return Written({false, "the key is no safe file name"});
  if (!Initialize()) return Written({false, "no usable address"});
  HttpRequest request;
  request.method = HttpRequest::Method::Put;
  request.url = UrlOf(key);
  request.body = json;
  request.contentType = "application/json";
  request.user = user;
  request.password = password;
  AsyncResult<CloudWrite> result;
  const std::string printable = HttpClient::Printable(request.url);
  HttpClient::Current().Send(std::move(request), owner, [result, printable](HttpResponse r) {
    if (r.ok) result.SetValue({true, {}});
    else result.SetValue({false, "PUT " + printable + ": " + Why(r)});
  });
  return result;
}

AsyncResult<CloudRead> WebDavCloudStore::Read(const std::string& key, Component* owner) {
  if (!IsSafeKey(key)) return Answered({CloudRead::Outcome::Error, {}, "the key is no safe file name"});
  if (!Initialize()) return Answered({CloudRead::Outcome::Error, {}, "no usable address"});
  HttpRequest request;
  request.method = HttpRequest::Method::Get;
  request.url = UrlOf(key);
  request.user = user;
  request.password = password;
  AsyncResult<CloudRead> result;
  const std::string printable = HttpClient::Printable(request.url);
  HttpClient::Current().Send(std::move(request), owner, [result, printable](HttpResponse r) {
    if (r.ok && r.status == 200) result.SetValue({CloudRead::Outcome::Found, std::move(r.body), {}});
    else if (r.status == 404) result.SetValue({CloudRead::Outcome::Absent, {}, {}});
    else result.SetValue({CloudRead::Outcome::Error, {}, "GET " + printable + ": " + Why(r)});
  });
  return result;
}

}  // namespace inward
