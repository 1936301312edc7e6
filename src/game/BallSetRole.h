#pragma once
// BallSetRole: what the play field sets and calls on the ball set (slot 3, NewBulletsController):
// the launch speed, the hit allowance, the gravity counter and latch, and the end of a turn.
namespace inward {

class BallSetRole {
public:
  // Straight (false) or bent (true) travel for every ball.
  virtual void ActivateGravity(bool value) = 0;
  virtual float BallSpeed() const = 0;
  virtual void SetBallSpeed(float value) = 0;
  // The per-level speed increase.
  virtual float SpeedPlus() const = 0;
  virtual int Hits() const = 0;
  virtual void SetHits(int value) = 0;
  virtual int GravityPower() const = 0;
  virtual void SetGravityPower(int value) = 0;
  virtual void SetLockCoroutine(bool value) = 0;
  // Starts the ball set's FinishAndEnable routine (the next turn made ready), owned by the ball set.
  virtual void StartFinishAndEnable(int currentLevel) = 0;

protected:
  ~BallSetRole() = default;
};

}  // namespace inward
