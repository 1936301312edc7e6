#pragma once
// The named-value store: the game's plain settings and progress marks (options, furthest-block
// marks, world tokens, the turn counter, colour unlocks) as one list of Storing_File records,
// kept for the whole process and written whole to "stored_data.infovalues" in the save folder.
// Keys (`codename`) compare ordinal, exact.
//
// It works as the lock store (Mezcla_Storing): GenerateAndLoad hands out the stored record itself;
// callers change its part in place and call Saving, which rewrites the whole file and so also
// every other change made in place since the last write. The file is read at most once, by the
// first GenerateAndLoad that finds the list empty.
//
// Usage sketch:
//   auto fresh = std::make_shared<Storing_File>();
//   fresh->part.int_value = 10;                                  // the default, used if new
//   WS::gameMoves = Saving_StoringFile::GenerateAndLoad(fresh, "strmv");
//   WS::gameMoves->part.int_value += 1;
//   Saving_StoringFile::Saving(WS::gameMoves);
//
// Damage: a file that is no stream, or whose root is not a list of Storing_File, is moved aside
// (".damaged") and the store starts empty. Null entries are dropped; the file is then moved aside
// and rewritten at once with the sound records.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/NrbfRecord.h"
#include "state/Storing_File.h"

namespace inward {

class Saving_StoringFile {
public:
  static constexpr std::string_view filename = "stored_data.infovalues";
  // The save folder (persistent data path + "/SaveData/"), fixed at first use.
  static const std::string& folderPath();
  static std::string FilePath() { return folderPath() + std::string(filename); }

  // The stored record for `_codename`, after adding `input` when the key is new. `input` may be
  // null (a new all-default record is used); its codename is set to the key either way. Creates
  // the folder; reads the file when the list is empty.
  static Storing_FilePtr GenerateAndLoad(Storing_FilePtr input, std::string_view _codename);
  // When input's key is stored: replaces every record of that key by `input` and rewrites the
  // file; true when the file was written. Otherwise warns "THE FILE (path) MUST BE FIRST
  // GENERATED", writes nothing and returns false.
  static bool Saving(const Storing_FilePtr& input);
  static bool ContainsPassword(std::string_view password);
  // The first stored record with this key, or null.
  static Storing_FilePtr ReturnValueInStored(std::string_view password);
  // Replaces every stored record whose key is value's by `value`.
  static void InputValueInStored(const Storing_FilePtr& value);
  // Makes the file's records the list. A missing or wholly damaged file leaves the list as it
  // was (the damaged one moved aside).
  static void LoadStoredDisk();
  // Writes the whole list; false (logged) on failure, the old file then intact.
  static bool SaveStoredDisk();

  static const nrbf::NetList<Storing_FilePtr>& Stored();
  static void ResetForTesting();

  // What a named-value file holds, judged by the rules of the load (see Mezcla_Storing::Inspect).
  struct Inspection {
    bool readable = false;
    std::string reason;
    nrbf::NetList<Storing_FilePtr> sound;
    std::vector<std::string> problems;
  };
  static Inspection Inspect(std::span<const std::uint8_t> bytes);
};

}  // namespace inward
