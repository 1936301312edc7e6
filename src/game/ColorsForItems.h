#pragma once
// ColorsForItems: the launcher and ball colours the player can choose, as authored data
// (assets/colors/ColorsForItems.json). Game over unlocks `time[0..3]`, `hits[0..3]` and
// `classic[0..1]`; `white` is always there. The other lists are kept as the table carries them;
// nothing reads them.
//
//   {"white": {"name": "White", "color": [1, 1, 1, 1]},
//    "time": [{"name": "Sky", "color": [0.45, 0.78, 1, 1]}, ...], "hits": [...], "classic": [...],
//    "plusTest": [], "officialStored": [], ...}
//
// Loading is bounded (size and depth). A file that is missing, is not JSON, or whose `white` or
// any entry is malformed is refused as a whole: logged "COLOR TABLE: <path>: <reason>", and the
// built-in table (white only) is used, so every unlock still has something to show.
#include <string>
#include <vector>

#include "game/ColorsAndName.h"

namespace inward {

struct ColorsForItems {
  ColorsAndName white{"White", Color::White()};
  std::vector<ColorsAndName> time, hits, classic, plusTest, officialStored, officialStoredTime, officialStoredHits,
      officialStoredClassic;

  // Entry `index` of `list`, or `white` when the list is shorter (a short table never reads past
  // its end).
  const ColorsAndName& At(const std::vector<ColorsAndName>& list, int index) const;

  // The built-in table: white only.
  static ColorsForItems BuiltIn() { return {}; }
  // The table at `path`, or the built-in one (logged) when it cannot be used.
  static ColorsForItems Load(const std::string& path);
  // assets/colors/ColorsForItems.json.
  static ColorsForItems LoadShipped();
  static std::string ShippedPath();
};

}  // namespace inward
