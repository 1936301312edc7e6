#pragma once
// NewCenterThrow: the launcher at the board centre. This holds the launcher's state that level
// generation sets and reads (balls per turn, turn length, the aiming arrow, automatic shooting); the
// aiming, the shot routines and the turn timer belong to the shooting work and join this class.
#include "game/LauncherRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace inward {

class NewCenterThrow : public Component, public LauncherRole {
public:
  Transform* arrowAnchor = nullptr;  // its first child carries the arrow sprite
  GameObject* autoObj = nullptr;     // shown while automatic shooting is on
  int currentBullets = 0;            // balls per turn; set by level generation
  float waitingTime = 0;             // turn length in seconds in the Time mode
  bool isShooting = false;           // a turn is running
  bool ballsLaunching = false;
  bool workingPaused = true;         // input is accepted
  bool shootingItself = false;       // automatic shooting is on
  float shootItselfValue = 0;

  // Switches automatic shooting off: shootingItself cleared, autoObj hidden.
  void HidingAuto() override;
  // The sprite of arrowAnchor's first child takes the colour.
  void TintArrow(Color color) override;

  int CurrentBullets() const override { return currentBullets; }
  void SetCurrentBullets(int value) override { currentBullets = value; }
  float WaitingTime() const override { return waitingTime; }
  void SetWaitingTime(float value) override { waitingTime = value; }
  void SetWorkingPaused(bool value) override { workingPaused = value; }
};

}  // namespace inward
