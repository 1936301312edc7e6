#pragma once
// MainCloudFile: the record that travels to the cloud copy and back: 14 locked values and 14 named
// values, each exactly as the game holds it.
//
//   mezclaThings   0 reserved (a fresh lock; ignored when loading), 1-3 Time top three, 4-6 Hits
//                  top three, 7-9 Time total moves, total score, games played, 10-12 the same for
//                  Hits, 13 the ball upgrade level
//   storingThings  0-7 world tokens A B C D W X Y Z, 8 "red_uce", 9-12 furthest blocks (Time, Time
//                  classic, Hits, Hits classic), 13 the date of the save (key "", string slot)
//
// Wire form: {"mezclaThings": [...], "storingThings": [...]}, every record an object of its members
// in their declared order (Mezcla: isEncrypted, value, encryption, password; Storing_File: codename,
// part, with its eight slots), an absent string or array as null.
//
// Reading refuses, with the reason, anything that is not that: malformed or oversized JSON, a
// member missing or of the wrong type, arrays not 14 long, a number outside its 32-bit type, and
// also records that do not fit their slot: a lock of slots 1-13 that is not locked under its own
// pass phrase or does not decipher to an integer, a named value under another key. A refused
// document puts nothing anywhere.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Mezcla.h"
#include "state/Storing_File.h"

namespace inward {

struct MainCloudFile {
  static constexpr std::size_t slots = 14;
  // The world-state lock of each mezclaThings slot ("" for the reserved slot 0).
  static constexpr std::array<std::string_view, slots> lockNames = {
      "",                   "m1HighScoreSt",      "m1HighScoreNd",        "m1HighScoreRd",
      "m2HighScoreSt",      "m2HighScoreNd",      "m2HighScoreRd",        "totalMovesModeTime",
      "totalScoreModeTime", "gamesPlayedeModeTime", "totalMovesModeHits", "totalScoreModeHits",
      "gamesPlayedeModeHits", "currentPlusBalls"};
  // The stored key of each storingThings slot.
  static constexpr std::array<std::string_view, slots> namedKeys = {
      "wrldTknA", "wrldTknB",        "wrldTknC",         "wrldTknD",        "wrldTknW",
      "wrldTknX", "wrldTknY",        "wrldTknZ",         "red_uce",         "ReachBlocksTime",
      "ReachClassicTime", "ReachBlocksHits", "ReachClassicHits", ""};
  static constexpr std::size_t dateSlot = 13;
  static constexpr std::size_t maxBytes = std::size_t{1} << 20;

  std::vector<MezclaPtr> mezclaThings;
  std::vector<Storing_FilePtr> storingThings;

  // The wire form (compact JSON). A null record is written as null.
  std::string ToJson() const;
  // The record in `text`, or nullopt with the reason in `why` (fit for the log: no values, no
  // pass phrases).
  static std::optional<MainCloudFile> FromJson(std::string_view text, std::string* why = nullptr);

  // The integer of lock slot `slot` (0 when there is none or it does not decipher).
  std::int32_t IntAt(std::size_t slot) const;
  // The date text of slot 13; "" when absent.
  std::string Date() const;
};

}  // namespace inward
