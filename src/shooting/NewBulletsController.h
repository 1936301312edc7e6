#pragma once
// NewBulletsController: the ball set of the game scene. A fixed pool of balls made once; the balls in
// flight, stepped once per fixed step with a cast-checked step each (Collisions); what a contact does
// (bricks lose energy and score, sounds, effects, the ball's hits); retiring balls; the end of a turn
// and the hand-over to level generation; the gravity power at the start of each turn.
//
// A turn as the ball set sees it:
//   launcher: isShooting, LaunchBall() per ball   -> every fixed step: Collisions(ball) for each ball
//   a contact: MainCollision(ball, collider)      -> a ball out of hits is retired (one per fixed step)
//   nothing launching, nothing in flight          -> lockCoroutine latches, RunWhenBallsEmpty():
//       board emptied: InputBlock(), FinishAndEnable   bricks left: ScoreImplemented(), SuperSingleProcess
//   FinishAndEnable (four fixed steps later)      -> gravity applied, launcher free, latch open, borders
//
// Rules that shape play and stay as they are: at most one ball is retired per fixed step and the
// balls after it wait for the next step; in the Hits mode the last ball in flight keeps at most two
// hits; a contact inside the brick-sound mute window costs a hit that an audible break would not.
#include <array>
#include <string>
#include <vector>

#include "game/BallSetRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Sprite.h"

namespace inward {

class Collider2D;
class LinealCustomRigidBody;
class NewCenterThrow;
class REF;


class NewBulletsController : public Component, public BallSetRole {
public:
  float ballSpeed = 1.8f;   // speed given to each ball at launch
  float speedPlus = 0.3f;   // per-level speed increase
  float radial = 0.08f;     // radius of every ball's cast
  int hits = 0;             // hits of each ball in the Hits mode
  Vector3 spawnPosition{};  // launch point
  int waitFrame = 0;        // slow-down: a ball moves on one fixed step in waitFrame + 1
  int generatingBallsAmmount = 200;
  Ref<REF> reference;
  float randomColorsHigh = 0.575f;
  float randomColorsLow = 0.475f;
  bool showCleaningParticles = false;
  Prefab ballSample;                 // the ball template (a LinealCustomRigidBody and a sprite)
  Sprite spriteBall;  // given to each ball at launch
  std::vector<LinealCustomRigidBody*> ballsThatAreMoving;  // in launch order
  int gravityPower = 0;      // turns of gravity power still to come
  bool lockCoroutine = false;  // end-of-turn latch
  std::vector<RaycastHit2D> cast = std::vector<RaycastHit2D>(4);  // the latest ball cast
  std::vector<LinealCustomRigidBody*> allBallsHidden;  // the whole pool in creation order
  Ref<NewCenterThrow> nct;
  bool buildingNewBlock = false;  // the board was emptied during the turn
  bool dontPlay = false;          // brick sounds muted for a moment

  void GenBullets();
  // The fixed-step walk: each ball in flight steps in launch order; a ball out of hits is retired and
  // ends the walk for this step. Then the end-of-turn check. Runs every fixed step.
  void StepBalls();
  // Launches the first idle ball of the pool towards inputDirection; nothing when every ball flies.
  void LaunchBall(Vector3 inputDirection);
  // One fixed step of one ball: slow-down, cast segment by collWait, reflect / unwedge / move.
  void Collisions(LinealCustomRigidBody* ball);
  // Every hit of a circle of `radius` swept from pos1 towards pos2 over their distance, nearest
  // first, into `cast`; every layer but the one queries skip.
  int ReturnCircleCast(Vector3 pos1, Vector3 pos2, float radius);
  // What a contact does: the brick's energy, score, sounds, effects, the ball's hits.
  void MainCollision(LinealCustomRigidBody* ball, Collider2D* coll);
  void RunWhenBallsEmpty();
  // Makes the next turn ready after four fixed steps. The argument is not used.
  Routine FinishAndEnable(int currentLevel);
  void StartFinishAndEnable(int currentLevel) override { StartRoutine(FinishAndEnable(currentLevel)); }
  void GravityActivation();
  // Straight (false) or bent (true) travel for every ball of the pool.
  void ActivateGravity(bool value) override;
  void UpdateBallsColor(Color color);
  void ChangeBallsSpeed(float value);
  void BallsMaxHealth();
  void ResetBullets();
  // Retires every ball in flight, one per `time` seconds (at most as many as flew at the start).
  Routine RemoveAllBalls(float time);
  // Every ball still in flight retired at once, without effects: a new game never inherits the
  // balls of the one before.
  void RetireAllNow();
  Routine DontPlaySound();
  void FinishBlocksReady();

  // Ball-step figures since the scene started, for reports and tests.
  struct Counters {
    long long steps = 0;        // ball steps taken (moved or handled a contact)
    long long contacts = 0;     // MainCollision calls
    long long wedgedSteps = 0;  // steps that took an unwedging direction
    long long retired = 0;      // balls retired by running out of hits (or caught, below)
    long long caught = 0;       // balls retired because no unwedging direction frees them
    long long bricksBroken = 0; // bricks emptied by a ball's contact
    long long scoreGained = 0;  // what those bricks gave to the score
    long long launched = 0;     // balls launched
    float maxDistance = 0;      // largest distance of any ball from the centre
  };
  const Counters& Stats() const { return counters; }

  float BallSpeed() const override { return ballSpeed; }
  void SetBallSpeed(float value) override { ballSpeed = value; }
  float SpeedPlus() const override { return speedPlus; }
  int Hits() const override { return hits; }
  void SetHits(int value) override { hits = value; }
  int GravityPower() const override { return gravityPower; }
  void SetGravityPower(int value) override { gravityPower = value; }
  void SetLockCoroutine(bool value) override { lockCoroutine = value; }
  void ResetStats() { counters = {}; }

protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

private:
  void Retire(LinealCustomRigidBody* ball, bool playEffect);
  void PlayEffect(int index, Vector3 position, Color color = Color::White());
  void PlaySound(int channel, int sound);
  void ShakeCamera();
  Counters counters;
};

}  // namespace inward
