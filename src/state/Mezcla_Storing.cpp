#include "state/Mezcla_Storing.h"

#include <optional>

#include "platform/Debug.h"
#include "platform/Files.h"
#include "state/Mzc.h"
#include "state/SaveFolder.h"

namespace inward {
namespace {

struct Store {
  std::string folderPath;
  nrbf::NetList<MezclaPtr> stored;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string JoinedProblems(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

const std::string& Mezcla_Storing::folderPath() {
  Store& s = TheStore();
  if (s.folderPath.empty()) s.folderPath = SaveFolder::Path();
  return s.folderPath;
}

MezclaPtr Mezcla_Storing::GenerateAndLoad(const MezclaPtr& input) {
  if (!input) {
    Debug::LogError("THE LOCK TO LOAD IS MISSING");
    return nullptr;
  }
  if (!Files::IsDirectory(folderPath())) Files::CreateDirectory(folderPath());
  Store& s = TheStore();
  if (s.stored.items.empty() && Files::Exists(FilePath())) LoadStoredDisk();
  if (!ContainsPassword(input->password)) s.stored.Add(input);
  return ReturnValueInStored(input->password);
}

bool Mezcla_Storing::Saving(const MezclaPtr& input) {
  if (!input || !ContainsPassword(input->password)) {
    Debug::LogWarning("THE FILE (" + FilePath() + ") MUST BE FIRST GENERATED");
    return false;
  }
  InputValueInStored(input);
  return SaveStoredDisk();
}

bool Mezcla_Storing::ContainsPassword(std::string_view password) { return ReturnValueInStored(password) != nullptr; }

MezclaPtr Mezcla_Storing::ReturnValueInStored(std::string_view password) {
  for (const MezclaPtr& record : TheStore().stored.items) {
    if (record && record->password == password) return record;
  }
  return nullptr;
}

void Mezcla_Storing::InputValueInStored(const MezclaPtr& value) {
  if (!value) return;
  for (MezclaPtr& record : TheStore().stored.items) {
    if (record && record->password == value->password) record = value;
  }
}

Mezcla_Storing::Inspection Mezcla_Storing::Inspect(std::span<const std::uint8_t> bytes) {
  Inspection out;
  // Elements are optional so that a null slot inside the list shows up as damage, not as a
  // record with an empty pass phrase.
  auto loaded = SaveFolder::Parse<nrbf::NetList<std::optional<Mezcla>>>(bytes);
  if (!loaded.value) {
    out.reason = loaded.reason;
    return out;
  }
  out.readable = true;
  const auto& list = *loaded.value;
  out.sound.capacity = list.capacity;
  out.sound.version = list.version;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const std::string at = "record " + std::to_string(i);
    if (!list.items[i]) {
      out.problems.push_back(at + " is null");
      continue;
    }
    auto record = std::make_shared<Mezcla>(*list.items[i]);
    if (record->password.empty()) {
      out.problems.push_back(at + " has no pass phrase");
      continue;
    }
    if (!record->isEncrypted && record->encryption.empty() && Mzc::ParseInt(record->value)) {
      // Saved while unlocked (a lock that failed): lock it again rather than lose the value.
      if (!Mzc::DarMezcla(record)) {
        out.problems.push_back(at + " is unlocked and cannot be locked");
        continue;
      }
      ++out.relocked;
    } else {
      std::optional<std::string> plain = Mzc::Peek(*record);
      if (!plain || !record->value.empty()) {
        out.problems.push_back(at + " does not unlock");
        continue;
      }
      if (!Mzc::ParseInt(*plain)) {
        out.problems.push_back(at + " holds no 32-bit integer");
        continue;
      }
    }
    // Kept in the file's order; the list's capacity and change count stay as they were.
    out.sound.items.push_back(std::move(record));
  }
  return out;
}

void Mezcla_Storing::LoadStoredDisk() {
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
  Store& s = TheStore();
  s.stored = std::move(found.sound);
  if (!found.problems.empty()) {
    // Keep the player's file as it was, and at once put the sound records back in its place:
    // waiting for the next Saving would leave no file at all if the game ended first.
    SaveFolder::SetAside(path, JoinedProblems(found.problems));
    SaveStoredDisk();
  }
}

bool Mezcla_Storing::SaveStoredDisk() {
  nrbf::NetList<Mezcla> list;
  const Store& s = TheStore();
  list.capacity = s.stored.capacity;
  list.version = s.stored.version;
  list.items.reserve(s.stored.items.size());
  for (const MezclaPtr& record : s.stored.items) list.items.push_back(record ? *record : Mezcla{});
  return SaveFolder::Save(FilePath(), list);
}

const nrbf::NetList<MezclaPtr>& Mezcla_Storing::Stored() { return TheStore().stored; }

void Mezcla_Storing::ResetForTesting() { TheStore() = Store{}; }

}  // namespace inward
