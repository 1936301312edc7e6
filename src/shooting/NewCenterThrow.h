#pragma once
// NewCenterThrow: the launcher at the board centre, the world origin. It turns the pointer into a
// turn of shooting: while the button is held an arrow follows the pointer; a press starts a turn that
// fires the turn's balls one after another through the ball set, at a pace set by how many there are.
// A shot at the centre itself switches on automatic shooting: the launcher then aims at bricks by
// itself and fires after the idle time of the options. In the Time mode a turn lasts waitingTime
// seconds, shown by a five-stage indicator, and its end removes the balls still in flight. The
// stuck-ball watch removes every ball 21 s after the last launch if the turn has not ended.
//
// Keyboard players (an addition to the pointer): Left/Right turn the aim, Space or Enter shoots,
// through the same aim point and InitiateShooting.
#include <functional>
#include <vector>

#include "game/LauncherRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

namespace inward {

class Button;
class Camera;
class NewBulletsController;
class REF;
class SpriteRenderer;
class UiImage;

struct ListSprites {
  std::vector<Sprite> sprites;
};

class NewCenterThrow : public Component, public LauncherRole {
public:
  Ref<REF> reference;
  Camera* camra = nullptr;              // maps the pointer to world points (the main camera when unset)
  Transform* arrowAnchor = nullptr;     // its first child carries the arrow sprite
  Transform* anchor2 = nullptr;
  // The aim guide: a line on anchor2 from `guideStart` out along the aim, cut where it meets the
  // inside of the walls (`guideBounds`, world; none when empty) so it never runs through them.
  // Its sprite is `guideLength` long at scale 1.
  Transform* guide = nullptr;
  Rect guideBounds{};
  float guideStart = 0, guideLength = 0;
  // How far from `origin` along `direction` (a unit vector) the inside of `bounds` is: 0 when the
  // origin is outside, `fallback` when the bounds are empty.
  static float GuideReach(Vector2 origin, Vector2 direction, const Rect& bounds, float fallback);
  ListSprites waitSprites;              // the five stages of the time indicator
  SpriteRenderer* waiting = nullptr;    // the time indicator
  Vector3 direction{};                  // the current aim point (world)
  std::vector<Color> waitColors;        // one per indicator stage
  std::vector<float> speedFor5;         // seconds between two balls, by ball-count class (8)
  float disabledTransparency = 0.5f;
  int currentBullets = 0;               // balls per turn; set by level generation
  float waitingTime = 0;                // turn length in seconds in the Time mode
  bool fixBug = true;                   // the stuck-ball watch runs
  bool isShooting = false;              // a turn is running
  bool ballsLaunching = false;
  bool workingPaused = true;            // input is accepted
  float wTime = 0;                      // elapsed share of the turn time (Time mode)
  int wLaunch = 0;                      // balls launched this turn
  float stuckBallsBugFix = 0;           // stuck-ball countdown; -1 when no watch runs
  GameObject* autoObj = nullptr;        // shown while automatic shooting is on
  UiImage* slider = nullptr;            // the idle time before an automatic shot
  Button* autoDisable = nullptr;
  GameObject* autoDisableObject = nullptr;  // the button's object, shown with autoObj
  Ref<NewBulletsController> newBulletsController;
  int speedFor = 0;                     // ball-count class 0..7
  bool shootingItself = false;          // automatic shooting is on
  float shootItselfValue = 0;           // idle seconds while automatic shooting waits

  void InitiateShooting();
  void Shoot();
  Routine LaunchingBalls();
  Routine WaitBallTime();
  Routine CleanBallsBugFix();
  float BallsAppearSpeed() const;
  // Automatic shooting off: the screen may sleep again, shootingItself cleared, autoObj hidden.
  void HidingAuto() override;
  // The sprite of arrowAnchor's first child takes the colour.
  void TintArrow(Color color) override;
  // The arrow's rotation about the view axis, in degrees (updates `direction` from the held pointer).
  float GetMousePosition();
  // The world point under the pointer lies within 0.12 of the origin.
  bool Distance() const;
  // `direction` lies in the pause corner (x below -1.5 and y above 4.4).
  bool PausedDisabled() const;
  void ChangeSpeed();
  void ResetCenterThrow(bool value) { workingPaused = value; }

  int CurrentBullets() const override { return currentBullets; }
  void SetCurrentBullets(int value) override { currentBullets = value; }
  float WaitingTime() const override { return waitingTime; }
  void SetWaitingTime(float value) override { waitingTime = value; }
  void SetWorkingPaused(bool value) override { workingPaused = value; }
  // The ball-count class of `balls`: 1-8 -> 0, ..., 57 or more -> 7; `current` when balls <= 0.
  static int SpeedClass(int balls, int current);

  // Keyboard aim: the angle (degrees from +x) the arrow keys turn, and its speed in degrees per second.
  float keyboardAngle = 90;
  float keyboardTurnSpeed = 90;
  // How often the stuck-ball watch had to remove the balls (reports).
  int stuckRemovals = 0;
  // Called as a turn starts, before its first ball (reports and tools).
  std::function<void()> onTurnStarted;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  Vector3 PointerWorld() const;
  // A press that lands on an interface button belongs to the button, not to the launcher.
  bool PressOnButton() const;
  void SwitchAutoOn();
  void ShowStage(int stage);
  void PlayLaunchSound();
  void WireAutoDisable();
  bool autoDisableWired = false;
  RoutineHandle watch;
  bool keyboardAim = false;  // the last aim came from the keys
  // Where the pointer was last held, as a phone keeps the place the finger left: automatic shooting
  // goes on while it stays on the centre, whatever a desktop mouse does after the release.
  Vector3 touch{99, 99, 0};
};

}  // namespace inward
