/*
 * Flies pooled balls by casting ahead of each step, turns contacts into brick damage, score and
 * lost hits, and closes the turn when the flight is empty. LaunchBall activates an idle ball and
 * appends it to ballsThatAreMoving, StepBalls walks that list, and Collisions either moves a ball
 * or handles one contact. A ball's active flag and its place in the list must change together,
 * because LaunchBall takes an inactive ball as free. The launcher's isShooting and the
 * lockCoroutine latch together decide when the end of a turn may run, and some contacts write the
 * launcher's counters to cut its routines short.
 */
#include "shooting/NewBulletsController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "field/BricksGenerator.h"
#include "field/GameClearedScript.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "game/GameOverRole.h"
#include "game/HeadsUpRole.h"
#include "game/REF.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/render/Camera.h"
#include "shooting/CameraShake.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/ParticlesPlayer.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/ChannelController.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/StringEx.h"

namespace inward {
namespace {
// Where retired balls wait for their next launch.
constexpr Vector3 kParked{99, 99, 99};
constexpr int kBallLayer = 12;

}  // namespace

void NewBulletsController::Awake() {
  GenBullets();
  if (!reference) reference = REF::Find();
  if (reference) nct = reference->Target<NewCenterThrow>(REF::centerThrow);
}

// A second try at what Awake could not do; the empty-pool test stops a second batch of balls from
// being made.
void NewBulletsController::Start() {
  // Built outside a scene load (tools, tests), the template and the table may come after Awake.
  if (allBallsHidden.empty()) GenBullets();
  if (!reference) reference = REF::Find();
  if (!nct && reference) nct = reference->Target<NewCenterThrow>(REF::centerThrow);
}

void NewBulletsController::GenBullets() {
  if (!ballSample) return;
  for (int i = 0; i < generatingBallsAmmount; ++i) {
    GameObject* ball = Engine::Current().Instantiate(ballSample);
    // Numbered from the pool size, so the first ball takes 1 and another call would continue after
    // the last pooled ball.
    ball->name = StringEx::Padded(static_cast<long long>(allBallsHidden.size()) + 1, 3);
    ball->layer = kBallLayer;
    ball->transform.SetLocalScale({0.15f, 0.15f, 0.15f});
    ball->SetActive(false);
    // An instance without the body component is left inactive and outside the pool, so LaunchBall
    // can't pick it.
    if (auto* body = ball->GetComponent<LinealCustomRigidBody>()) allBallsHidden.push_back(body);
  }
}

void NewBulletsController::LaunchBall(Vector3 inputDirection) {
  LinealCustomRigidBody* ball = nullptr;
  for (LinealCustomRigidBody* b : allBallsHidden) {
    if (!b->gameObject->ActiveSelf()) {
      ball = b;
      break;
    }
  }
  if (!ball) return;
  ballsThatAreMoving.push_back(ball);
  // Starts a quarter unit behind the launch point. At speed 1.8 a step is 0.06 units, so an
  // unobstructed straight ball passes that point on its fifth step.
  ball->transform->SetPosition(spawnPosition - inputDirection.Normalized() * 0.25f);
  ball->ballDir = {inputDirection.x, inputDirection.y};
  if (ball->ren) ball->ren->sprite = spriteBall;
  ball->transform->SetRotation(static_cast<float>(Random::Range(0, 360)));
  // MainCollision retires a ball only when its health is exactly 0, so -1 counts on to -2, -3 and
  // never gets there.
  ball->health = WS::crrentMode ? -1 : hits;
  ball->speed = ballSpeed;
  // With gravity power on, the tint GravityActivation gave the whole pool has to stay, so no
  // random shade is drawn.
  if (gravityPower == 0) {
    ball->ChangeBallColor(WS::_BulletsColor * Random::Range(randomColorsLow, randomColorsHigh));
  }
  ball->gameObject->SetActive(true);
  ++counters.launched;
}

// The distance between the points limits the sweep: at speed 1.8 a one-step segment is 0.06 units
// long and a two-step one 0.12.
int NewBulletsController::ReturnCircleCast(Vector3 pos1, Vector3 pos2, float radius) {
  const Vector3 d = pos2 - pos1;
  const Vector3 unit = d.Normalized();
  return Physics2D::CircleCastAll({pos1.x, pos1.y}, radius, {unit.x, unit.y}, d.Magnitude(), cast,
                                  Layers::DefaultRaycastMask);
}

// Ends in one of two ways: the nearest collider that counts is handled and the ball stays where it
// is, or nothing counts and the ball moves one step. collWait carries the outcome to the next call
// and picks the segment to cast.
void NewBulletsController::Collisions(LinealCustomRigidBody* ball) {
  ball->lastContact = nullptr;
  // With waitFrame 2 a ball takes its step, then returns here twice while its own countdown runs
  // from 2 to 0.
  if (waitFrame > 0) {
    if (ball->_waitFrame > 0) {
      --ball->_waitFrame;
      return;
    }
    ball->_waitFrame = waitFrame;
  }
  ++counters.steps;
  // Movement gives steps of speed / 30 only for a unit direction, and bending can change the
  // length.
  ball->ballDir = ball->ballDir.Normalized();
  Vector3 start = ball->transform->Position(), end;
  // A free ball checks just the step it is about to take. After a reflection the check reaches two
  // steps ahead, and a wedged ball checks only the stretch from one step to two, leaving out the
  // place where it already touches something. In bent travel each Movement call also bends
  // ballDir, so the second call uses the bent direction.
  switch (ball->collWait) {
    case 0: end = ball->Movement(1); break;
    case 1: end = ball->Movement(2); break;
    default:
      start = ball->Movement(1);
      end = ball->Movement(2);
      break;
  }
  const int count = ReturnCircleCast(start, end, radial);
  for (int i = 0; i < count; ++i) {
    Collider2D* coll = cast[static_cast<std::size_t>(i)].collider;
    // IgnoringColliders answers true for a collider that counts, hence the negation.
    if (!coll || coll->IsDestroyed() || !ball->IgnoringColliders(coll)) continue;
    const RaycastHit2D hit = cast[static_cast<std::size_t>(i)];
    ball->lastContact = coll;
    switch (ball->collWait) {
      case 0:
        // Mirrors the direction about the surface: (0.6, 0.8) against normal (0, -1) becomes (0.6,
        // -0.8). The ball does not move on this step.
        ball->ballDir = Vector2::Reflect(ball->ballDir, hit.normal);
        ball->collWait = 1;
        if (auto* fx = reference ? reference->Target<ParticlesPlayer>(REF::particlesPlayer) : nullptr) {
          fx->PlayAndPositionAlong(5, {hit.point.x, hit.point.y, 2}, hit.normal);
        }
        MainCollision(ball, coll);
        break;
      // Touching something again before a free step means the reflection did not lead out. The
      // table walk starts at entry 0, and this contact still counts in MainCollision; later wedged
      // steps do not, so a stuck ball can't drain a brick or its own hits.
      case 1:
        ++counters.wedgedSteps;
        ball->wedgedFor = 1;
        ball->fixFlip = 0;
        ball->ballDir = ball->FlipNormals(ball->ballDir);
        MainCollision(ball, coll);
        ball->collWait = 2;
        break;
      default:
        ++counters.wedgedSteps;
        ball->ballDir = ball->FlipNormals(ball->ballDir);
        // Every direction of the table tried from a place that does not change: the same walk would
        // follow for ever (a slot narrower than the ball between a brick and a wall). The ball leaves.
        if (++ball->wedgedFor > static_cast<int>(LinealCustomRigidBody::unwedging.size())) {
          ++counters.caught;
          ball->removing = true;
        }
        break;
    }
    // One contact per step: colliders further along the sweep are left for later steps.
    return;
  }
  // A free step ends the wedge and lifts the temporary ignores, so the next contact is a plain
  // reflection again.
  if (!ball->ignoreCollidersFast.empty()) ball->ignoreCollidersFast.clear();
  ball->collWait = 0;
  ball->wedgedFor = 0;
  // In bent travel the Movement call made for the cast has already bent ballDir, so this
  // displacement follows the new direction.
  const Vector3 to = ball->Movement(1);
  ball->transform->SetPosition(to);
  counters.maxDistance = std::max(counters.maxDistance, Vector2{to.x, to.y}.Magnitude());
}

void NewBulletsController::FixedUpdate() { StepBalls(); }

void NewBulletsController::StepBalls() {
  for (std::size_t i = 0; i < ballsThatAreMoving.size(); ++i) {
    LinealCustomRigidBody* ball = ballsThatAreMoving[i];
    Collisions(ball);
    if (ball->removing) {
      // Cleared before the ball goes back to the pool, or its next flight would be retired on its
      // first step.
      ball->removing = false;
      ballsThatAreMoving.erase(ballsThatAreMoving.begin() + static_cast<std::ptrdiff_t>(i));
      ++counters.retired;
      Retire(ball, true);
      break;  // one retirement per fixed step; the balls after it wait
    }
  }
  // An empty flight is not enough: between two launches it can be empty while ballsLaunching is
  // set, and before a shot isShooting is false. The latch keeps this check, which runs every fixed
  // step, from closing the same turn again.
  if (nct && !nct->ballsLaunching && ballsThatAreMoving.empty() && nct->isShooting && !lockCoroutine) {
    lockCoroutine = true;
    // Stops the launcher's stuck-ball countdown: its next tick makes this -2, which ends the loop
    // without passing 0, the value that triggers a removal.
    nct->stuckBallsBugFix = -1;
    RunWhenBallsEmpty();
  }
}

// The effect needs the ball's last position, so it plays before parking. Removing the ball from
// ballsThatAreMoving is left to the caller.
void NewBulletsController::Retire(LinealCustomRigidBody* ball, bool playEffect) {
  if (playEffect) PlayEffect(0, ball->transform->Position());
  ball->transform->SetPosition(kParked);
  ball->gameObject->SetActive(false);
}

// A collider without a GridObject goes straight to the hit accounting at the end.
void NewBulletsController::MainCollision(LinealCustomRigidBody* ball, Collider2D* coll) {
  ++counters.contacts;
  if (auto* cell = coll->gameObject->GetComponent<GridObject>()) {
    // True means the brick still stands; the else branch empties it.
    if (cell->ReduceBrick(1)) {
      if (!dontPlay) {
        PlaySound(1, 0);
        StartRoutine(DontPlaySound());
      }
    } else {
      ++counters.bricksBroken;
      if (!WS::tutorialMode) {
        counters.scoreGained += cell->scoreEnergy;
        if (auto* hud = reference ? reference->Target<HeadsUpRole>(REF::corners) : nullptr) {
          hud->ScoreBrick(StringEx::Padded(cell->scoreEnergy, 4));
          hud->TextBricks();
        }
      }
      switch (cell->brickType) {
        case 2:
          PlaySound(2, 1);
          ShakeCamera();
          // The breaking brick is emptied before the blast looks for emptied bricks: still full, it
          // would score a second time and explode again.
          if (cell->brickRenderer) cell->brickRenderer->SetEnabled(false);
          if (cell->numberB) cell->numberB->SetEnabled(false);
          cell->brickType = -1;
          cell->ChooseBrickType();
          cell->ExplodeEmptyDetect(1.2f);
          break;
        case 1: PlaySound(2, 0); break;
        case 0:
          PlaySound(1, 1);
          PlayEffect(6, cell->transform->Position(), cell->brickRenderer ? cell->brickRenderer->color : Color::White());
          break;
        default: break;
      }
      if (cell->brickRenderer) cell->brickRenderer->SetEnabled(false);
      if (cell->numberB) cell->numberB->SetEnabled(false);
      cell->brickType = -1;
      cell->ChooseBrickType();
      auto* grid = reference ? reference->Target<HexaGrid>(REF::hexaGrid) : nullptr;
      // Asked only after this brick has been emptied, so the contact that breaks the last one can
      // see a count of 0.
      if (grid && grid->CountTotalBricks() == 0) {
        if (nct) {
          // Both values end launcher routines early: 999 passes the launch loop's ball count, and
          // 1.1 is past the 1 at which the turn timer stops. In Time mode that timer then removes
          // the balls, which is why only the other mode starts a removal here.
          nct->wLaunch = 999;
          nct->wTime = 1.1f;
        }
        ChangeBallsSpeed(ballSpeed * 0.75f);
        UpdateBallsColor(WS::_BulletsColor * Color{1, 1, 1, 0.1f});
        if (!WS::crrentMode) {
          // Keeps balls from running out of hits while RemoveAllBalls takes them away one by one,
          // though the last-ball rule below can still lower it.
          BallsMaxHealth();
          StartRoutine(RemoveAllBalls(nct ? nct->BallsAppearSpeed() * 0.25f : 0.f));
        }
        // Read by RunWhenBallsEmpty to choose a new board over another turn on this one.
        buildingNewBlock = true;
        showCleaningParticles = false;
        Time::SetTimeScale(1);
      } else if (!dontPlay) {
        PlaySound(1, 1);
        StartRoutine(DontPlaySound());
        // Leaves before a hit is charged: a ball with 3 hits keeps 3, while the same break inside
        // the mute window takes it to 2.
        return;
      }
    }
  }
  const bool launching = nct && nct->ballsLaunching;
  // A last ball with 10 hits drops to 2 and then pays for this contact, leaving 1. The launching
  // test spares the first ball of a turn, which also flies alone for a moment.
  if (!WS::crrentMode && ballsThatAreMoving.size() == 1 && !launching && ballsThatAreMoving[0]->health > 2) {
    ballsThatAreMoving[0]->health = 2;
  }
  ball->health -= 1;
  if (ball->health == 0) ball->removing = true;
  // The collider on this controller's own object is handled once, then ignored until a free step
  // clears the list.
  if (coll->gameObject->GetComponent<NewBulletsController>() == this) ball->ignoreCollidersFast.push_back(coll);
}

void NewBulletsController::RunWhenBallsEmpty() {
  PlaySound(4, 1);  // the turn's end: a soft settle before the bricks move
  if (Time::TimeScale() != 1) Time::SetTimeScale(1);
  showCleaningParticles = true;
  auto* generator = reference ? reference->Target<BricksGenerator>(REF::bricksGenerator) : nullptr;
  if (buildingNewBlock) {
    if (auto* over = Engine::Current().FindObjectOfType<GameOverRole>(true)) over->InputHighScores();
    buildingNewBlock = false;
    StartRoutine(FinishAndEnable(generator ? generator->InputBlock() : 0));
  } else {
    if (auto* hud = reference ? reference->Target<HeadsUpRole>(REF::corners) : nullptr) hud->ScoreImplemented();
    if (generator) generator->StartRoutine(generator->SuperSingleProcess());
  }
  // The counter runs 1 to 17 and wraps to 0, so AddingGame is called once in 18 turns. It is saved
  // after the wrap, so 18 is never stored.
  WS::gameMoves->part.int_value += 1;
  if (WS::gameMoves->part.int_value == 1) WS::AddingGame();
  if (WS::gameMoves->part.int_value == 18) WS::gameMoves->part.int_value = 0;
  Saving_StoringFile::Saving(WS::gameMoves);
  if (GameClearedScript::cleanBordersFix) {
    GameClearedScript::cleanBordersFix = false;
    if (auto* borders = reference ? reference->Target<NewestBorderSystem>(REF::borderSystem) : nullptr) {
      borders->EnablingColliders(true);
    }
  }
  // Happens before FinishAndEnable reads the value: 2 becomes 1 and the next turn still bends, 1
  // becomes 0 and travel is straight.
  if (gravityPower > 0) --gravityPower;
  WS::AddingMove();
}

Routine NewBulletsController::FinishAndEnable(int currentLevel) {
  (void)currentLevel;
  for (int i = 0; i < 4; ++i) co_await WaitFixedStep();
  GravityActivation();
  if (!nct && reference) nct = reference->Target<NewCenterThrow>(REF::centerThrow);
  // Cleared together with the latch: were isShooting still set, StepBalls would find an empty
  // flight and close the turn again.
  if (nct) nct->isShooting = false;
  lockCoroutine = false;
  if (auto* borders = reference ? reference->Target<NewestBorderSystem>(REF::borderSystem) : nullptr) {
    StartRoutine(borders->BordersDetection());
  }
}

void NewBulletsController::GravityActivation() {
  if (gravityPower <= 0) {
    if (nct && nct->arrowAnchor && nct->arrowAnchor->Owner().ChildCount() > 0) {
      if (auto* arrow = nct->arrowAnchor->Owner().Child(0)->GetComponent<SpriteRenderer>()) {
        arrow->color = WS::_ShooterColor * Color{0.5f, 0.5f, 0.5f, 0.425f};
      }
    }
    ActivateGravity(false);
  } else {
    UpdateBallsColor(Color{0.82f, 0.5f, 0.82f, 1} * 0.5f);
    ActivateGravity(true);
  }
}

void NewBulletsController::ActivateGravity(bool value) {
  for (LinealCustomRigidBody* ball : allBallsHidden) {
    if (value) {
      ball->movementkind = 1;
      // curveIntensity is shared, so the value drawn for the last ball of the loop holds for the
      // whole pool. LaunchBall later overwrites ballDir but leaves the pull direction.
      ball->RestartVelocity();
    } else {
      ball->movementkind = 0;
    }
  }
}

void NewBulletsController::UpdateBallsColor(Color color) {
  for (LinealCustomRigidBody* ball : allBallsHidden) ball->ChangeBallColor(color);
}

// LaunchBall sets speed again, so this lasts only for flights already under way; the same goes for
// health in BallsMaxHealth.
void NewBulletsController::ChangeBallsSpeed(float value) {
  for (LinealCustomRigidBody* ball : allBallsHidden) ball->speed = value;
}

void NewBulletsController::BallsMaxHealth() {
  for (LinealCustomRigidBody* ball : allBallsHidden) ball->health = 999;
}

void NewBulletsController::ResetBullets() {
  showCleaningParticles = false;
  for (LinealCustomRigidBody* ball : allBallsHidden) ball->ChangeBallColor(WS::_BulletsColor * Color{1, 1, 1, 0.1f});
}

// Takes the front ball each time, so the longest flying goes first.
Routine NewBulletsController::RemoveAllBalls(float time) {
  const std::size_t n = ballsThatAreMoving.size();
  for (std::size_t i = 0; i < n; ++i) {
    co_await WaitSeconds(time);
    // StepBalls may retire balls during the wait, so the list can run out before n rounds.
    if (ballsThatAreMoving.empty()) co_return;
    LinealCustomRigidBody* ball = ballsThatAreMoving.front();
    Retire(ball, showCleaningParticles);
    ball->speed = 0;
    ballsThatAreMoving.erase(ballsThatAreMoving.begin());
  }
}

void NewBulletsController::RetireAllNow() {
  while (!ballsThatAreMoving.empty()) {
    LinealCustomRigidBody* ball = ballsThatAreMoving.front();
    // Erased before the null test, so a null entry can't keep the loop going.
    ballsThatAreMoving.erase(ballsThatAreMoving.begin());
    if (!ball) continue;
    Retire(ball, false);
    ball->speed = 0;
  }
}

Routine NewBulletsController::DontPlaySound() {
  dontPlay = true;
  // The mute lasts 0.1 or 0.03 seconds with equal chance.
  co_await WaitSeconds(Random::Range(0.f, 1.f) < 0.5f ? 0.1f : 0.03f);
  dontPlay = false;
}

void NewBulletsController::FinishBlocksReady() {
  buildingNewBlock = true;
  Time::SetTimeScale(1);
}

void NewBulletsController::PlayEffect(int index, Vector3 position, Color color) {
  auto* fx = reference ? reference->Target<ParticlesPlayer>(REF::particlesPlayer) : nullptr;
  if (!fx) return;
  if (index == 6) fx->PlayAndPosition(index, position, color);
  else fx->PlayAndPosition(index, position);
}

void NewBulletsController::PlaySound(int channel, int sound) {
  auto* mixer = reference ? reference->Target<ChannelMixer>(REF::channelMixer) : nullptr;
  if (ChannelController* c = mixer ? mixer->Channel(channel) : nullptr) c->PlaySound(sound);
}

void NewBulletsController::ShakeCamera() {
  if (const Camera* cam = Camera::Main()) {
    if (auto* shake = cam->gameObject->GetComponent<CameraShake>()) shake->Shake();
  }
}

}  // namespace inward
