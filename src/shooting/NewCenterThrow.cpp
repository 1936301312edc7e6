/*
 * Pointer and key input becomes turns of ball launches. Each frame Update refreshes the aim point,
 * turns the arrow and guide to it, advances the idle clock of automatic shooting and may begin a
 * turn through InitiateShooting. That call starts the routines that launch the balls at intervals
 * and, in the timed mode, run the turn clock; a countdown for stuck balls follows the last launch.
 * Shoot picks between manual and automatic aim from `touch`, so the pointer has to be read before
 * a turn starts. Outside the tutorial `isShooting` is not cleared here, and no new turn begins
 * until it is.
 */
#include "shooting/NewCenterThrow.h"

#include <algorithm>

#include <cmath>

#include "field/BricksGenerator.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "game/OptionValues.h"
#include "game/REF.h"
#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"
#include "shooting/NewBulletsController.h"
#include "state/WS.h"
#include "toolkit/ChannelController.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {

void NewCenterThrow::Start() {
  // Built outside a scene load (tools, tests), the table may come after Awake.
  if (!newBulletsController && reference) newBulletsController = reference->Target<NewBulletsController>(REF::bulletsController);
  WireAutoDisable();
}

void NewCenterThrow::WireAutoDisable() {
  // Both Awake and Start call this, so the flag keeps a second listener from being added.
  if (!autoDisable || autoDisableWired) return;
  autoDisable->onClick.AddListener([this] { HidingAuto(); });
  autoDisableWired = true;
}

void NewCenterThrow::Awake() {
  if (reference) newBulletsController = reference->Target<NewBulletsController>(REF::bulletsController);
  WireAutoDisable();
  if (autoObj) autoObj->SetActive(false);
  if (autoDisableObject) autoDisableObject->SetActive(false);
  if (waiting) waiting->gameObject->SetActive(false);
  if (slider) slider->gameObject->SetActive(false);
}

int NewCenterThrow::SpeedClass(int balls, int current) {
  if (balls <= 0) return current;
  // Integer division makes classes of eight: 8 balls give 7 / 8 = 0, 9 give 1, 56 give 55 / 8 = 6.
  // The cap at 57 keeps larger counts in class 7; 65 would otherwise give 8, past an eight-entry
  // table.
  return balls >= 57 ? 7 : (balls - 1) / 8;
}

void NewCenterThrow::ChangeSpeed() { speedFor = SpeedClass(currentBullets, speedFor); }

float NewCenterThrow::BallsAppearSpeed() const {
  if (speedFor < 0 || static_cast<std::size_t>(speedFor) >= speedFor5.size()) return 0.1f;
  return speedFor5[static_cast<std::size_t>(speedFor)];
}

Vector3 NewCenterThrow::PointerWorld() const {
  const Camera* cam = camra ? camra : Camera::Main();
  if (!cam) return {};
  const Vector3 screen = Input::MousePosition();
  // Into the board's plane at depth 0, so the centre test and the shot's 3D normalisation see the board.
  return cam->ScreenToWorldPoint({screen.x, screen.y, -cam->transform->Position().z});
}

bool NewCenterThrow::PressOnButton() const {
  const UiEventSystem* ui = Engine::Current().FindService<UiEventSystem>();
  const Vector3 p = Input::MousePosition();
  return ui && ui->ButtonAt({p.x, p.y}) != nullptr;
}

float NewCenterThrow::GetMousePosition() {
  if (Input::GetMouseButton(0)) {
    // `touch` follows the held pointer even during automatic shooting, while `direction` does not,
    // because there Shoot sets the aim itself.
    touch = PointerWorld();
    if (!shootingItself) {
      direction = touch;
      keyboardAim = false;
    }
  }
  const float a = std::atan2(-direction.y, -direction.x);
  // The arrow points up at angle 0. An aim of (0, 1) gives atan2 = -90 degrees and so 0; an aim to
  // the right gives -180 and so -90, a clockwise quarter turn.
  return 90.f + a * 57.29578f;
}

float NewCenterThrow::GuideReach(Vector2 o, Vector2 d, const Rect& b, float fallback) {
  if (!(b.width > 0 && b.height > 0)) return fallback;
  if (o.x < b.x || o.y < b.y || o.x > b.x + b.width || o.y > b.y + b.height) return 0;
  // The nearest wall along the ray wins, with `fallback` as the upper limit. From the origin in a
  // box of x -3..3 and y -5..5, direction (0.6, 0.8) meets x at 5 and y at 6.25, so the reach is
  // 5. Components near zero are skipped to avoid dividing by them.
  float t = fallback;
  if (d.x > 1e-6f) t = std::min(t, (b.x + b.width - o.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (b.x - o.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (b.y + b.height - o.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (b.y - o.y) / d.y);
  return std::max(0.f, t);
}

bool NewCenterThrow::Distance() const {
  if (keyboardAim) return false;  // a key shot never aims at the centre
  return touch.Magnitude() <= 0.12f;
}

// Keyboard aims lie on a circle of radius 3, so their y stays below 4.4 and this corner blocks
// only pointer aims.
bool NewCenterThrow::PausedDisabled() const { return direction.x < -1.5f && direction.y > 4.4f; }

void NewCenterThrow::Update() {
  // Keys turn the aim like a held pointer would move it.
  const bool left = Input::GetKey(KeyCode::LeftArrow), right = Input::GetKey(KeyCode::RightArrow);
  if ((left || right) && !shootingItself) {
    // The first key press takes over the pointer's present angle, so the aim does not jump.
    if (!keyboardAim) keyboardAngle = std::atan2(direction.y, direction.x) * 57.29578f;
    if (direction.x == 0 && direction.y == 0) keyboardAngle = 90;
    // Unscaled time keeps the turning rate independent of the game's time scale. Left wins when
    // both keys are held.
    keyboardAngle += (left ? 1.f : -1.f) * keyboardTurnSpeed * Time::UnscaledDeltaTime();
    const float r = keyboardAngle / 57.29578f;
    direction = {std::cos(r) * 3.f, std::sin(r) * 3.f, 0};
    keyboardAim = true;
  }
  const bool keyShot = Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return);

  const float angle = GetMousePosition();
  if (arrowAnchor) arrowAnchor->SetRotation(angle);
  if (anchor2) anchor2->SetRotation(angle);
  if (guide && guideLength > 0) {
    const float r = angle / 57.29578f;
    const Vector3 at = transform->Position();
    const float reach = GuideReach({at.x, at.y}, {-std::sin(r), std::cos(r)}, guideBounds, guideStart + guideLength);
    // With guideStart 1, guideLength 4 and a wall at 3, length is 2: the scale becomes 0.5 and the
    // centre sits at 2, so the line spans 1 to 3.
    const float length = std::clamp(reach - guideStart, 0.f, guideLength);
    guide->SetLocalScale({1, length / guideLength, 1});
    guide->SetLocalPosition({0, guideStart + length / 2, 0});
  }

  const bool pressed = Input::GetMouseButtonDown(0) && !PressOnButton();
  if (shootingItself && !isShooting) {
    // The limit is tested before this frame's time is added, so the shot comes on the frame after
    // the one that passes it.
    if (shootItselfValue > OptionValues::waitingAuto) InitiateShooting();
    if (shootItselfValue < 0.01f && slider) slider->gameObject->SetActive(true);
    shootItselfValue += Time::DeltaTime();
    if (slider) slider->fillAmount = OptionValues::waitingAuto > 0 ? shootItselfValue / OptionValues::waitingAuto : 1.f;
  } else if (pressed) {
    HidingAuto();
  }
  if ((pressed || keyShot) && workingPaused && !isShooting && !PausedDisabled()) InitiateShooting();
}

void NewCenterThrow::InitiateShooting() {
  if (onTurnStarted) onTurnStarted();
  // The class must be set before LaunchingBalls starts, since its waits read `speedFor`.
  ChangeSpeed();
  isShooting = true;
  if (!WS::tutorialMode) TintArrow((WS::_ShooterColor * 0.5f) * Color{0.8f, 0.8f, 0.8f, disabledTransparency});
  StartRoutine(LaunchingBalls());
  if (WS::crrentMode) StartRoutine(WaitBallTime());
}

void NewCenterThrow::SwitchAutoOn() {
  Screen::KeepAwake(true);
  shootingItself = true;
  if (autoObj) autoObj->SetActive(true);
  if (autoDisableObject) autoDisableObject->SetActive(true);
}

void NewCenterThrow::HidingAuto() {
  Screen::KeepAwake(false);
  shootingItself = false;
  if (autoObj) autoObj->SetActive(false);
  if (autoDisableObject) autoDisableObject->SetActive(false);
}

void NewCenterThrow::TintArrow(Color color) {
  if (!arrowAnchor || arrowAnchor->Owner().ChildCount() == 0) return;
  if (auto* arrow = arrowAnchor->Owner().Child(0)->GetComponent<SpriteRenderer>()) arrow->color = color;
}

void NewCenterThrow::Shoot() {
  shootItselfValue = 0;
  if (slider) slider->gameObject->SetActive(false);
  const Vector3 remembered = direction;
  Vector3 shot;
  if (Distance()) {
    if (!shootingItself) SwitchAutoOn();
    Vector3 target{};
    auto* grid = reference ? reference->Target<HexaGrid>(REF::hexaGrid) : nullptr;
    auto* generator = reference ? reference->Target<BricksGenerator>(REF::bricksGenerator) : nullptr;
    if (Quorvel_v012::RandomOften(25)) {
      if (GridObject* brick = grid ? grid->GetRandomBrick() : nullptr) target = brick->transform->Position();
    } else if (generator) {
      target = generator->ReceiveNearestBrick();
    }
    // The board centre is the origin, so a brick's position is also the direction to it.
    Vector2 flat = Vector2{target.x, target.y}.Normalized();
    // No brick to aim at (only between boards): straight up rather than a ball that never moves.
    if (flat.SqrMagnitude() == 0) flat = {0, 1};
    shot = {flat.x, flat.y, direction.z};
  } else {
    if (shootingItself) HidingAuto();
    // The scatter is added to the aim scaled by 6, so it narrows with distance: an aim 3 units out
    // is 18 long and a sideways 0.9 turns it about 2.9 degrees, while at 1 unit it turns about
    // 8.5.
    shot = direction * 6.f;
    shot.x += Random::Range(-0.9f, 0.9f);
    shot.y += Random::Range(-0.9f, 0.9f);
    shot = shot.Normalized();
  }
  direction = shot;
  if (newBulletsController) newBulletsController->LaunchBall(shot);
  // A manual aim is put back so that each ball scatters around the same point; otherwise the next
  // one would start from this ball's scattered unit vector. In automatic shooting the shot stays
  // as the aim, and the arrow shows it.
  if (!shootingItself) direction = remembered;
}

Routine NewCenterThrow::LaunchingBalls() {
  if (WS::tutorialMode) {
    Shoot();
    isShooting = false;
    if (fixBug) {
      // An earlier countdown has to stop first, because two would both decrement
      // `stuckBallsBugFix`.
      StopRoutine(watch);
      watch = StartRoutine(CleanBallsBugFix());
    }
    co_return;
  }
  wLaunch = 0;
  ballsLaunching = true;
  while (true) {
    // The count and the aim are read afresh for each ball, so moving the held pointer during a
    // turn steers the balls still to come.
    if (wLaunch >= currentBullets) {
      ballsLaunching = false;
      if (fixBug) {
        StopRoutine(watch);
        watch = StartRoutine(CleanBallsBugFix());
      }
      co_return;
    }
    Shoot();
    // One launch cue a turn: a cue a ball would stack into a buzz at the short intervals.
    if (wLaunch == 0) PlayLaunchSound();
    wLaunch += 1;
    co_await WaitSeconds(BallsAppearSpeed());
  }
}

void NewCenterThrow::PlayLaunchSound() {
  auto* mixer = reference ? reference->Target<ChannelMixer>(REF::channelMixer) : nullptr;
  if (ChannelController* c = mixer ? mixer->Channel(4) : nullptr) c->PlaySound(0);
}

void NewCenterThrow::ShowStage(int stage) {
  if (!waiting) return;
  // A negative stage converts to a huge index and fails both range checks. A list too short for
  // the stage leaves the previous sprite or colour in place.
  const auto i = static_cast<std::size_t>(stage);
  if (i < waitSprites.sprites.size()) waiting->sprite = waitSprites.sprites[i];
  if (i < waitColors.size()) waiting->color = waitColors[i];
  waiting->gameObject->SetActive(true);
}

Routine NewCenterThrow::WaitBallTime() {
  ShowStage(0);
  const double start = Time::GameTimePrecise();
  wTime = 0;
  while (wTime < 1) {
    co_await WaitFixedStep();
    // This test must come before `wTime` is recomputed, which would overwrite a value set from
    // outside during the wait.
    if (wTime >= 1) break;  // the board was emptied: the timer ends at once
    wTime = waitingTime > 0 ? static_cast<float>((Time::GameTimePrecise() - start) / waitingTime) : 1.f;
    // With waitingTime 8, three seconds give 0.375 and stage 1. Exactly on a boundary such as 0.5
    // no branch applies and the stage shown stays.
    if (wTime > 0.25f && wTime < 0.5f) ShowStage(1);
    else if (wTime > 0.5f && wTime < 0.75f) ShowStage(2);
    else if (wTime > 0.75f && wTime < 1) ShowStage(3);
  }
  ShowStage(4);
  // The factor 0.99 makes removal slightly quicker than launching: an interval of 0.1 s becomes
  // 0.099 s.
  if (newBulletsController) newBulletsController->StartRoutine(newBulletsController->RemoveAllBalls(BallsAppearSpeed() * 0.99f));
}

Routine NewCenterThrow::CleanBallsBugFix() {
  stuckBallsBugFix = 21;
  while (stuckBallsBugFix > 0) {
    co_await WaitSeconds(1);
    stuckBallsBugFix -= 1;
    // Only a countdown that steps from 1 to exactly 0 removes balls. If other code sets it to 0
    // during the wait, the decrement gives -1 and the loop ends without a removal.
    if (stuckBallsBugFix == 0 && newBulletsController) {
      ++stuckRemovals;
      newBulletsController->StartRoutine(newBulletsController->RemoveAllBalls(0));
    }
  }
  stuckBallsBugFix = -1;
}

}  // namespace inward
