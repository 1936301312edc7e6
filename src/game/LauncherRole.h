#pragma once
// LauncherRole: what the play field sets and calls on the launcher (slot 5, NewCenterThrow): the balls
// per turn, the turn length, whether input is accepted, automatic shooting and the aiming arrow.
#include "platform/math/Math.h"

namespace inward {

class LauncherRole {
public:
  virtual int CurrentBullets() const = 0;
  virtual void SetCurrentBullets(int value) = 0;
  // Turn length in seconds in the Time mode.
  virtual float WaitingTime() const = 0;
  virtual void SetWaitingTime(float value) = 0;
  // Input accepted (true) or not.
  virtual void SetWorkingPaused(bool value) = 0;
  // Switches automatic shooting off.
  virtual void HidingAuto() = 0;
  // The aiming arrow's colour; nothing when the launcher has no arrow.
  virtual void TintArrow(Color color) = 0;

protected:
  ~LauncherRole() = default;
};

}  // namespace inward
