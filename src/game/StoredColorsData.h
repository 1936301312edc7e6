#pragma once
// StoredColorsData: the colour unlocks of game over and the colour table the options offer.
//   colorsEnabled[i]   one flag per unlockable colour: 0 white (always), 1-4 time[0..3],
//                      5-8 hits[0..3], 9-10 classic[0..1]; 11-20 are kept for colours to come
//   currentValuesUnlocking   x: the unlock track of the running game (0 Time, 1 Hits, 2 classic),
//                      y: the block reached (the controller sets x, the generator x = 2 and y)
//   colorSource        the colour table (assets/colors/ColorsForItems.json)
// The flags live in the named-value store under "colors_storing" (bool array slot).
#include <string>
#include <vector>

#include "game/ColorsForItems.h"
#include "game/IntVectors.h"

namespace inward {

class StoredColorsData {
public:
  static constexpr int colorCount = 21;
  // The flags the unlock table can set (0 to 10): all of them set earns "all colours".
  static constexpr int unlockableCount = 11;

  static inline std::vector<bool> colorsEnabled = std::vector<bool>(colorCount, false);
  static inline Vector2Int currentValuesUnlocking{};
  static inline ColorsForItems colorSource;

  // Once, when the application starts (before the first scene; the save folder must be known):
  // sets colorsEnabled[0], fetches "colors_storing" with the flags as its default and keeps the
  // stored flags, and loads the colour table (`tablePath`, the shipped one when empty).
  // A stored array shorter than 21 flags (an older or damaged save) keeps its flags and is
  // filled up with false; white stays available whatever the file says.
  static void RunAtStart(const std::string& tablePath = {});
  // The flags as a new "colors_storing" record, saved (which rewrites the named-value file).
  static void SavingColors();

  // Back to the start values (tests).
  static void ResetForTesting();
};

}  // namespace inward
