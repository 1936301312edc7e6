#include "shooting/NewestBorderSystem.h"

namespace inward {

void NewestBorderSystem::ResetMovement() {
  movedDown = 0;
  movedUp = 0;
  const float y = positionsY.empty() ? 0.f : positionsY[0];
  if (blockerDown) blockerDown->SetLocalPosition({0, -y, 5});
  if (blockerUp) blockerUp->SetLocalPosition({0, y, 5});
}

}  // namespace inward
