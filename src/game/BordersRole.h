#pragma once
// BordersRole: what the play field calls on the border system (slot 9, NewestBorderSystem).
namespace inward {

class BordersRole {
public:
  // Both blockers back to their resting stage.
  virtual void ResetMovement() = 0;

protected:
  ~BordersRole() = default;
};

}  // namespace inward
