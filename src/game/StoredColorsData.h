#pragma once
// StoredColorsData: the colour-unlock data of game over. This holds the progress pair that level
// generation writes; the unlock flags and the colour table belong to the game-over work and join it.
#include "game/IntVectors.h"

namespace inward {

class StoredColorsData {
public:
  // x: the unlock track of the running game (0 Time, 1 Hits, 2 classic variant); y: the block reached.
  static inline Vector2Int currentValuesUnlocking{};
};

}  // namespace inward
