/*
 * Holds what the cloud stores share (sign-in, key check, choice by setting) and the store that
 * keeps its documents in a folder. The folder store does its file work inside the call and returns
 * a result that already has its value. Failures travel in that result.
 */
#include "platform/services/CloudStore.h"

#include <cctype>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"

namespace inward {

// Purely local. An empty id also replaces an earlier one, which signs the player out.
bool CloudStore::SignInAnonymously(const std::string& playerId) {
  player = playerId;
  return SignedIn();
}

// Keys become part of a file path, so '/' is refused, and the ban on a leading '.' rules out "..".
// The cast is needed because isalnum is undefined for negative char values.
bool CloudStore::IsSafeKey(std::string_view key) {
  if (key.empty() || key.size() > 128 || key.front() == '.') return false;
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '-' || c == '_' || c == '.')) return false;
  }
  return true;
}

// Only constructs the store; Initialize and the sign-in are left to the caller.
std::unique_ptr<CloudStore> CloudStore::FromSettings() {
  const std::string kind = Settings::GetString("cloud.store", "folder");
  if (kind == "webdav") return std::make_unique<WebDavCloudStore>();
  if (kind != "folder") Debug::LogWarning("CLOUD: UNKNOWN STORE \"" + kind + "\" (folder or webdav); USING THE FOLDER");
  return std::make_unique<FolderCloudStore>();
}

// --- folder -------------------------------------------------------------------------------------

FolderCloudStore::FolderCloudStore(std::string f) : folder(std::move(f)) {
  if (folder.empty()) folder = Settings::GetString("cloud.folder");
  if (folder.empty()) folder = Files::PersistentDataPath() + "/cloud/";
  // PathOf joins by plain concatenation and relies on this slash: "/saves" and key "slot1" give
  // "/saves/slot1.json".
  if (folder.back() != '/') folder += '/';
}

std::string FolderCloudStore::PathOf(const std::string& key) const { return folder + key + ".json"; }

bool FolderCloudStore::Initialize() {
  std::string why;
  if (Files::MakeWritableFolder(folder, &why)) return true;
  Debug::LogError("CLOUD: THE FOLDER " + folder + " CANNOT HOLD THE COPY: " + why);
  return false;
}

AsyncResult<CloudWrite> FolderCloudStore::ForceWrite(const std::string& key, const std::string& json, Component*) {
  if (!IsSafeKey(key)) return Written({false, "the key is no safe file name"});
  // Done on each write, so a folder removed since Initialize is made again.
  if (!Files::CreateDirectory(folder)) return Written({false, "cannot create the folder " + folder});
  if (!Files::WriteAtomic(PathOf(key), std::string_view(json))) return Written({false, "cannot write " + PathOf(key)});
  return Written({true, {}});
}

AsyncResult<CloudRead> FolderCloudStore::Read(const std::string& key, Component*) {
  if (!IsSafeKey(key)) return Answered({CloudRead::Outcome::Error, {}, "the key is no safe file name"});
  const std::string path = PathOf(key);
  // A missing file is Absent rather than Error, so callers can tell "nothing stored yet" from a
  // document that could not be read.
  if (!Files::Exists(path)) return Answered({CloudRead::Outcome::Absent, {}, {}});
  std::string why;
  std::optional<std::string> text = Files::ReadText(path, maxDocumentBytes, &why);
  if (!text) return Answered({CloudRead::Outcome::Error, {}, "cannot read " + path + ": " + why});
  return Answered({CloudRead::Outcome::Found, std::move(*text), {}});
}

}  // namespace inward
