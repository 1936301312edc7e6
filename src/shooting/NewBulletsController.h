#pragma once
// NewBulletsController: the ball set of the game scene. This holds what level generation sets and
// starts: the launch speed and its growth, the hit allowance of the Hits mode, the gravity counter,
// the end-of-turn latch and the routine that makes the next turn ready. The ball pool, the per-step
// motion and the contact handling belong to the shooting work and join this class.
#include "game/BallSetRole.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class NewCenterThrow;
class REF;

class NewBulletsController : public Component, public BallSetRole {
public:
  float ballSpeed = 1.8f;   // speed given to each ball at launch
  float speedPlus = 0.3f;   // per-level speed increase
  int hits = 0;             // hits of each ball in the Hits mode
  int gravityPower = 0;     // turns of gravity power still to come
  bool lockCoroutine = false;
  Ref<REF> reference;
  Ref<NewCenterThrow> nct;

  // Straight (false) or bent (true) travel for every ball of the pool.
  void ActivateGravity(bool value) override;
  // Makes the next turn ready: after four fixed steps the launcher accepts a turn again and the latch
  // opens. The argument is not used.
  Routine FinishAndEnable(int currentLevel);
  void StartFinishAndEnable(int currentLevel) override { StartRoutine(FinishAndEnable(currentLevel)); }

  float BallSpeed() const override { return ballSpeed; }
  void SetBallSpeed(float value) override { ballSpeed = value; }
  float SpeedPlus() const override { return speedPlus; }
  int Hits() const override { return hits; }
  void SetHits(int value) override { hits = value; }
  int GravityPower() const override { return gravityPower; }
  void SetGravityPower(int value) override { gravityPower = value; }
  void SetLockCoroutine(bool value) override { lockCoroutine = value; }

protected:
  void Awake() override;
};

}  // namespace inward
