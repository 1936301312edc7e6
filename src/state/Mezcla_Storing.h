#pragma once
// The lock store: every persistent locked value in one list, kept for the whole process and
// written whole to "optidat.mzc" in the save folder. Keys are pass phrases (ordinal, exact).
//
// Ownership and order: the list holds shared records; GenerateAndLoad hands out the stored
// object itself, so the world state and the store hold one object and any change made through
// Mzc reaches the file at the next Saving of any key. The file is read at most once, by the first
// GenerateAndLoad that finds the list empty.
//
// Usage sketch:
//   WS::m1HighScoreSt = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", pass));
//   Mzc::OperationEqualsInt(WS::m1HighScoreSt, "120");
//   Mezcla_Storing::Saving(WS::m1HighScoreSt);   // rewrites the whole file
//
// Damage: a file that is no stream, or whose root is not a list of Mezcla, is moved aside
// (".damaged") and the store starts empty. Records without a pass phrase, or that do not
// decipher under their own, are dropped; the file is then moved aside and rewritten at once with
// the sound records. A record whose text is no integer is kept as stored (logged; it reads as 0).
// A stored record found unlocked is locked again.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/NrbfRecord.h"
#include "state/Mezcla.h"

namespace inward {

class Mezcla_Storing {
public:
  static constexpr std::string_view filename = "optidat.mzc";
  // The save folder (persistent data path + "/SaveData/"), fixed at first use.
  static const std::string& folderPath();
  static std::string FilePath() { return folderPath() + std::string(filename); }

  // The stored record with input's pass phrase, after adding `input` when none has it. Creates
  // the folder; reads the file when the list is empty. Null input: null (logged).
  static MezclaPtr GenerateAndLoad(const MezclaPtr& input);
  // When input's key is stored: replaces every record of that key by `input` and rewrites the
  // file; true when the file was written. Otherwise warns "THE FILE (path) MUST BE FIRST
  // GENERATED", writes nothing and returns false.
  static bool Saving(const MezclaPtr& input);
  static bool ContainsPassword(std::string_view password);
  // The first stored record with this pass phrase, or null.
  static MezclaPtr ReturnValueInStored(std::string_view password);
  // Replaces every stored record whose pass phrase is value's by `value`.
  static void InputValueInStored(const MezclaPtr& value);
  // Makes the file's sound records the list. A missing or wholly damaged file leaves the list
  // as it was (the damaged one moved aside).
  static void LoadStoredDisk();
  // Writes the whole list; false (logged) on failure, the old file then intact.
  static bool SaveStoredDisk();

  // The list, in the order keys were first added (tests and tools).
  static const nrbf::NetList<MezclaPtr>& Stored();
  static void ResetForTesting();

  // What a lock file holds, judged by the rules of the load: `readable` false when the stream
  // or its root is wrong (reason says why); else the sound records, and one problem line per
  // record dropped. Touches no file.
  struct Inspection {
    bool readable = false;
    std::string reason;
    nrbf::NetList<MezclaPtr> sound;
    std::vector<std::string> problems;
    // Records kept as stored although they read as 0 where an integer is needed (their text is
    // no 32-bit integer): one line each, logged by the load. Not damage: OperationEqualsInt
    // takes any text, so such a lock is the player's own value.
    std::vector<std::string> keptAsStored;
    int relocked = 0;  // records found unlocked and locked again
  };
  static Inspection Inspect(std::span<const std::uint8_t> bytes);
};

}  // namespace inward
