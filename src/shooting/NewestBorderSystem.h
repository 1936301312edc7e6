#pragma once
// NewestBorderSystem: the two blockers above and below the board. This holds the blockers and their
// stages and the reset that level generation, the level-cleared panel and game over call; the
// detection of free zones after a turn belongs to the shooting work and joins this class.
#include <vector>

#include "game/BordersRole.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace inward {

class NewestBorderSystem : public Component, public BordersRole {
public:
  Transform* blockerDown = nullptr;
  Transform* blockerUp = nullptr;
  std::vector<float> positionsY{0, 0, 0};  // offsets: at rest, after one move, after two
  int movedDown = 0;
  int movedUp = 0;

  // Both blockers back to stage 0, at (0, -positionsY[0], 5) and (0, positionsY[0], 5).
  void ResetMovement() override;
};

}  // namespace inward
