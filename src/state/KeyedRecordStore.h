#pragma once
// The shared machinery of the two whole-file stores (Mezcla_Storing, Saving_StoringFile): one
// process-wide list of shared records keyed by a string field (ordinal, exact), read from one
// file in the save folder at most once and written back whole. Only the two stores' .cpp files
// use it; their headers carry the public contract.
//
//   Record     the stored type (a list of it is the file's root)
//   Key        the record's key field
//   FileName   the file's name in the save folder
//   Inspection the store's Inspection (readable, reason, sound, problems, and any counters of its own;
//              lines in an optional `keptAsStored` are logged as warnings by the load)
//   Keep       the per-kind check of a record the file holds (not null): may change the record;
//              false (with a line pushed to out.problems) drops it. `at` is "record <index>".
//
// Each instantiation has its own list, so the two stores never share state.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "codec/NrbfRecord.h"
#include "state/SaveFolder.h"

namespace inward {

template <typename Record, auto Key, const std::string_view& FileName, typename Inspection,
          bool (*Keep)(std::shared_ptr<Record>& record, const std::string& at, Inspection& out)>
class KeyedRecordStore {
public:
  using RecordPtr = std::shared_ptr<Record>;

  static const std::string& folderPath() {
    Store& s = TheStore();
    if (s.folderPath.empty()) s.folderPath = SaveFolder::Path();
    return s.folderPath;
  }
  static std::string FilePath() { return folderPath() + std::string(FileName); }

  // The common tail of GenerateAndLoad: `input` is not null and already carries its key.
  static RecordPtr GenerateAndLoad(const RecordPtr& input) {
    if (!Files::IsDirectory(folderPath())) Files::CreateDirectory(folderPath());
    Store& s = TheStore();
    if (s.stored.items.empty() && Files::Exists(FilePath())) LoadStoredDisk();
    if (!ContainsPassword((*input).*Key)) s.stored.Add(input);
    return ReturnValueInStored((*input).*Key);
  }

  static bool Saving(const RecordPtr& input) {
    if (!input || !ContainsPassword((*input).*Key)) {
      Debug::LogWarning("THE FILE (" + FilePath() + ") MUST BE FIRST GENERATED");
      return false;
    }
    InputValueInStored(input);
    return SaveStoredDisk();
  }

  static bool ContainsPassword(std::string_view key) { return ReturnValueInStored(key) != nullptr; }

  static RecordPtr ReturnValueInStored(std::string_view key) {
    for (const RecordPtr& record : TheStore().stored.items) {
      if (record && (*record).*Key == key) return record;
    }
    return nullptr;
  }

  // Each replacement is a List<T> indexer set, so each advances the list's change counter.
  static void InputValueInStored(const RecordPtr& value) {
    if (!value) return;
    auto& stored = TheStore().stored;
    for (std::size_t i = 0; i < stored.items.size(); ++i) {
      if (stored.items[i] && (*stored.items[i]).*Key == (*value).*Key) stored.Set(i, value);
    }
  }

  static Inspection Inspect(std::span<const std::uint8_t> bytes) {
    Inspection out;
    // Elements are optional so that a null slot inside the list shows up as damage, not as a
    // record with an empty key.
    auto loaded = SaveFolder::Parse<nrbf::NetList<std::optional<Record>>>(bytes);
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
      auto record = std::make_shared<Record>(*list.items[i]);
      if (!Keep(record, at, out)) continue;
      // Kept in the file's order; the list's capacity and change count stay as they were.
      out.sound.items.push_back(std::move(record));
    }
    return out;
  }

  static void LoadStoredDisk() {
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
    if constexpr (requires { found.keptAsStored; }) {
      for (const std::string& line : found.keptAsStored) Debug::LogWarning("THE FILE (" + path + ") KEEPS " + line);
    }
    if (!found.problems.empty()) {
      // Keep the player's file as it was, and at once put the sound records back in its place:
      // waiting for the next Saving would leave no file at all if the game ended first.
      std::string why;
      for (const std::string& p : found.problems) why += (why.empty() ? "" : "; ") + p;
      SaveFolder::SetAside(path, why);
      SaveStoredDisk();
    }
  }

  static bool SaveStoredDisk() {
    nrbf::NetList<Record> list;
    const Store& s = TheStore();
    list.capacity = s.stored.capacity;
    list.version = s.stored.version;
    list.items.reserve(s.stored.items.size());
    for (const RecordPtr& record : s.stored.items) list.items.push_back(record ? *record : Record{});
    return SaveFolder::Save(FilePath(), list);
  }

  static const nrbf::NetList<RecordPtr>& Stored() { return TheStore().stored; }
  static void ResetForTesting() { TheStore() = Store{}; }

private:
  struct Store {
    std::string folderPath;
    nrbf::NetList<RecordPtr> stored;
  };
  static Store& TheStore() {
    static Store store;
    return store;
  }
};

}  // namespace inward
