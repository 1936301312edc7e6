#pragma once
// CloudStore: the cloud key-value store the cloud save writes to: one JSON object per key, with an
// anonymous sign-in. Two kinds stand behind it, chosen by the setting "cloud.store":
//   "folder" (default)  one file KEY.json per key in "cloud.folder" (default: cloud/ in the data
//                       folder). A folder that a sync tool mirrors between devices is a real cloud
//                       copy; writes go through the atomic writer, so a reader never sees half a file.
//   "webdav"            HTTP PUT and GET of BASE/KEY.json ("cloud.webdavBase"), 404 meaning absent,
//                       basic authentication from "cloud.webdavUser" / "cloud.webdavPassword".
// Anonymous sign-in is the local profile's id: the store counts as signed in once a player id is
// known to it. Every operation answers through an AsyncResult on the main thread (the folder store
// answers at once; the WebDAV store when its request ends). Keys are refused unless they are safe
// file names (letters, digits, '-', '_', '.', not starting with '.', at most 128 characters).
//
//   std::unique_ptr<CloudStore> store = CloudStore::FromSettings();
//   CloudRead r = co_await store->Read("aH-bX-abcd1234-Xc-Hd", this);
//   if (r.outcome == CloudRead::Outcome::Found) Use(r.json);
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"

namespace inward {

class Component;

struct CloudRead {
  enum class Outcome { Absent, Found, Error };
  Outcome outcome = Outcome::Error;
  std::string json;   // the stored text when Found
  std::string error;  // why when Error (fit for the log: no secrets)
};

struct CloudWrite {
  bool ok = false;
  std::string error;  // why not ok (fit for the log)
};

class CloudStore {
public:
  virtual ~CloudStore() = default;

  // Where the copies go, fit for the log (a login in an address is masked).
  virtual std::string Describe() const = 0;
  // Prepares the store (the folder exists and takes files; the address is usable). False, logged,
  // when it cannot work; the operations then answer with errors.
  virtual bool Initialize() = 0;
  // Signs in as `playerId` (the local profile's id). False when the id is empty.
  bool SignInAnonymously(const std::string& playerId);
  bool SignedIn() const { return !player.empty(); }
  const std::string& PlayerId() const { return player; }

  // Replaces whatever is stored under `key` by `json`. `owner` (may be null): a request still
  // running when it is destroyed is dropped and never answers.
  virtual AsyncResult<CloudWrite> ForceWrite(const std::string& key, const std::string& json, Component* owner) = 0;
  virtual AsyncResult<CloudRead> Read(const std::string& key, Component* owner) = 0;

  static bool IsSafeKey(std::string_view key);
  // The largest stored document read back; a longer one is an error, not a record.
  static constexpr std::size_t maxDocumentBytes = std::size_t{1} << 20;

  // The store the settings name ("cloud.store"); an unknown kind is logged and the folder store used.
  static std::unique_ptr<CloudStore> FromSettings();

protected:
  static AsyncResult<CloudWrite> Written(CloudWrite w) {
    AsyncResult<CloudWrite> r;
    r.SetValue(std::move(w));
    return r;
  }
  static AsyncResult<CloudRead> Answered(CloudRead read) {
    AsyncResult<CloudRead> r;
    r.SetValue(std::move(read));
    return r;
  }

private:
  std::string player;
};

// One KEY.json per key in a folder.
class FolderCloudStore final : public CloudStore {
public:
  // `folder` empty: the setting "cloud.folder", else cloud/ in the persistent data folder.
  explicit FolderCloudStore(std::string folder = {});
  std::string Describe() const override { return "folder " + folder; }
  bool Initialize() override;
  AsyncResult<CloudWrite> ForceWrite(const std::string& key, const std::string& json, Component* owner) override;
  AsyncResult<CloudRead> Read(const std::string& key, Component* owner) override;
  const std::string& Folder() const { return folder; }
  std::string PathOf(const std::string& key) const;

private:
  std::string folder;  // ends with '/'
};

// PUT and GET of BASE/KEY.json on a WebDAV server.
class WebDavCloudStore final : public CloudStore {
public:
  // Empty arguments: the settings "cloud.webdavBase", "cloud.webdavUser", "cloud.webdavPassword".
  WebDavCloudStore();
  WebDavCloudStore(std::string base, std::string user, std::string password);
  std::string Describe() const override;
  bool Initialize() override;
  AsyncResult<CloudWrite> ForceWrite(const std::string& key, const std::string& json, Component* owner) override;
  AsyncResult<CloudRead> Read(const std::string& key, Component* owner) override;
  std::string UrlOf(const std::string& key) const;

private:
  std::string base;  // without a trailing '/'
  std::string user;
  std::string password;
};

}  // namespace inward
