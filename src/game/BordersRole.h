#pragma once
// BordersRole: what the play field calls on the border system (slot 9, NewestBorderSystem).
namespace inward {

class BordersRole {
public:
  // Both blockers back to their resting stage.
  virtual void ResetMovement() = 0;
  // Starts the after-turn look at the detection zones (the level-cleared panel's close runs one).
  virtual void StartBordersDetection() = 0;
  // The detection zones' colliders on or off.
  virtual void EnablingColliders(bool value) = 0;

protected:
  ~BordersRole() = default;
};

}  // namespace inward
