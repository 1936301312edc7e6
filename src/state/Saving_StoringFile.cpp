#include "state/Saving_StoringFile.h"

#include <optional>

#include "platform/Debug.h"
#include "platform/Files.h"
#include "state/SaveFolder.h"

namespace inward {
namespace {

struct Store {
  std::string folderPath;
  nrbf::NetList<Storing_FilePtr> stored;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

const std::string& Saving_StoringFile::folderPath() {
  Store& s = TheStore();
  if (s.folderPath.empty()) s.folderPath = SaveFolder::Path();
  return s.folderPath;
}

Storing_FilePtr Saving_StoringFile::GenerateAndLoad(Storing_FilePtr input, std::string_view _codename) {
  if (!input) input = std::make_shared<Storing_File>();
  input->codename = std::string(_codename);
  if (!Files::IsDirectory(folderPath())) Files::CreateDirectory(folderPath());
  Store& s = TheStore();
  if (s.stored.items.empty() && Files::Exists(FilePath())) LoadStoredDisk();
  if (!ContainsPassword(input->codename)) s.stored.Add(input);
  return ReturnValueInStored(input->codename);
}

bool Saving_StoringFile::Saving(const Storing_FilePtr& input) {
  if (!input || !ContainsPassword(input->codename)) {
    Debug::LogWarning("THE FILE (" + FilePath() + ") MUST BE FIRST GENERATED");
    return false;
  }
  InputValueInStored(input);
  return SaveStoredDisk();
}

bool Saving_StoringFile::ContainsPassword(std::string_view password) {
  return ReturnValueInStored(password) != nullptr;
}

Storing_FilePtr Saving_StoringFile::ReturnValueInStored(std::string_view password) {
  for (const Storing_FilePtr& record : TheStore().stored.items) {
    if (record && record->codename == password) return record;
  }
  return nullptr;
}

void Saving_StoringFile::InputValueInStored(const Storing_FilePtr& value) {
  if (!value) return;
  for (Storing_FilePtr& record : TheStore().stored.items) {
    if (record && record->codename == value->codename) record = value;
  }
}

Saving_StoringFile::Inspection Saving_StoringFile::Inspect(std::span<const std::uint8_t> bytes) {
  Inspection out;
  auto loaded = SaveFolder::Parse<nrbf::NetList<std::optional<Storing_File>>>(bytes);
  if (!loaded.value) {
    out.reason = loaded.reason;
    return out;
  }
  out.readable = true;
  const auto& list = *loaded.value;
  out.sound.capacity = list.capacity;
  out.sound.version = list.version;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (!list.items[i]) {
      out.problems.push_back("record " + std::to_string(i) + " is null");
      continue;
    }
    out.sound.items.push_back(std::make_shared<Storing_File>(*list.items[i]));
  }
  return out;
}

void Saving_StoringFile::LoadStoredDisk() {
  const std::string path = FilePath();
  std::string reason;
  std::optional<Files::Bytes> bytes = SaveFolder::ReadBytes(path, reason);
  if (!bytes) {
    if (!reason.empty()) SaveFolder::SetAside(path, reason);
    return;
  }
  Inspection found = Inspect(*bytes);
  if (!found.readable) {
    SaveFolder::SetAside(path, found.reason);
    return;
  }
  TheStore().stored = std::move(found.sound);
  if (!found.problems.empty()) {
    // As in the lock store: keep the player's file, and put the sound records back at once.
    std::string why;
    for (const std::string& p : found.problems) why += (why.empty() ? "" : "; ") + p;
    SaveFolder::SetAside(path, why);
    SaveStoredDisk();
  }
}

bool Saving_StoringFile::SaveStoredDisk() {
  nrbf::NetList<Storing_File> list;
  const Store& s = TheStore();
  list.capacity = s.stored.capacity;
  list.version = s.stored.version;
  list.items.reserve(s.stored.items.size());
  for (const Storing_FilePtr& record : s.stored.items) list.items.push_back(record ? *record : Storing_File{});
  return SaveFolder::Save(FilePath(), list);
}

const nrbf::NetList<Storing_FilePtr>& Saving_StoringFile::Stored() { return TheStore().stored; }

void Saving_StoringFile::ResetForTesting() { TheStore() = Store{}; }

}  // namespace inward
