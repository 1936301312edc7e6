// The launcher in the game scene: turns, ball-count classes, the pause corner, automatic shooting,
// the Time-mode indicator, the stuck-ball watch and the tutorial's single shots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "field/FieldTestSupport.h"
#include "game/OptionValues.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"

namespace inward::test {
namespace {

// Taps are given in world coordinates and turned into screen points through the main camera, which
// is why SetUp adds one to the scene. From there input takes the same way as a player's press.
class LauncherTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    WS::_BulletsColor = WS::_ShooterColor = Color::White();
    GameSceneBuilder::AddCamera(engine->ActiveScene(), ShippedContent());
    BuildField();
    launcher = field.launcher;
    balls = field.balls;
  }
  void TearDown() override {
    // Both values are static and outlive the fixture, so a test that changes them would otherwise
    // alter the ones after it.
    WS::tutorialMode = false;
    OptionValues::waitingAuto = 6;
    FieldTest::TearDown();
  }

  Vector2 ScreenOf(Vector2 world) const {
    const Vector3 s = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // A press and release at a world point, in the next two frames.
  void Tap(Vector2 world) {
    Input::Current().QueueTap(ScreenOf(world), Time::FrameCount() + 1);
    engine->Step();
    engine->Step();
  }
  // Advances in whole steps of a sixtieth of a second, so 0.5 is about 30 steps.
  void Seconds(double s) {
    for (double t = 0; t < s; t += 1.0 / 60) engine->Step();
  }

  NewCenterThrow* launcher = nullptr;
  NewBulletsController* balls = nullptr;
};

TEST(LauncherClassTest, BallCountClassesPickTheLaunchInterval) {
  // The table fits (balls - 1) / 8 in whole numbers, capped at 7: 16 gives 1, 17 gives 2, 57 and
  // 400 both give 7. A count of zero or less keeps the current class.
  const struct {
    int balls, current, expected;
  } cases[] = {{1, 3, 0}, {8, 3, 0}, {9, 0, 1}, {16, 0, 1}, {17, 0, 2}, {56, 0, 6}, {57, 0, 7}, {400, 0, 7}, {0, 5, 5}, {-3, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.balls) + " balls");
    EXPECT_EQ(NewCenterThrow::SpeedClass(c.balls, c.current), c.expected);
  }
}

TEST_F(LauncherTest, ATapLaunchesTheTurnsBallsTowardsThePointerAndThePauseCornerNever) {
  StartGame(false, false);
  launcher->currentBullets = 3;
  Tap({-1.6f, 4.45f});  // the pause corner, beside the pause button (which would take the press)
  EXPECT_FALSE(launcher->isShooting);
  EXPECT_TRUE(balls->ballsThatAreMoving.empty());

  Tap({0, 3});
  EXPECT_TRUE(launcher->isShooting);
  ASSERT_FALSE(balls->ballsThatAreMoving.empty());
  const Vector2 d = balls->ballsThatAreMoving[0]->ballDir.Normalized();
  EXPECT_GT(d.y, 0.9f) << "the first ball leaves towards the tap (with a little spread)";
  // One second is enough for all three balls to leave; wLaunch then stands at the number launched.
  Seconds(1);
  EXPECT_EQ(launcher->wLaunch, 3);
  EXPECT_FALSE(launcher->ballsLaunching);
}

TEST_F(LauncherTest, ACentreTapSwitchesAutomaticShootingOnAndTheNextTurnFiresByItself) {
  StartGame(false, false);
  // A short idle time keeps the wait below brief; TearDown restores it.
  OptionValues::waitingAuto = 3;
  launcher->currentBullets = 1;
  Tap({0, 0});
  ASSERT_TRUE(launcher->shootingItself);
  ASSERT_TRUE(launcher->autoObj->ActiveSelf());
  const Vector3 nearest = field.generator->ReceiveNearestBrick();
  (void)nearest;
  // Wait for the turn to end and the launcher to be ready again.
  int frames = 0;
  while (launcher->isShooting && frames++ < 60 * 60) engine->Step();
  // The loop above also stops after 3600 frames, so this tells a finished turn from one that ran
  // out of time.
  ASSERT_FALSE(launcher->isShooting) << "the turn ended";
  const int turnsBefore = launcher->wLaunch;
  (void)turnsBefore;
  // 2.5 s of a 3 s wait is about 0.83 of it, hence the fill above 0.7 and no shot yet. The further
  // second carries the wait past 3 s.
  Seconds(2.5);
  EXPECT_FALSE(launcher->isShooting) << "not before the idle time";
  EXPECT_TRUE(launcher->slider->gameObject->ActiveSelf());
  EXPECT_GT(launcher->slider->fillAmount, 0.7f);
  Seconds(1);
  // Any of the three signs counts, because a one-ball turn may already be in a later phase when it
  // is looked at.
  EXPECT_TRUE(launcher->isShooting || !balls->ballsThatAreMoving.empty() || balls->lockCoroutine)
      << "the next turn fired by itself after about 3 s";
}

TEST_F(LauncherTest, ThePressOnAutoOffSwitchesItOffWithoutShooting) {
  StartGame(false, false);
  launcher->currentBullets = 1;
  Tap({0, 0});
  ASSERT_TRUE(launcher->shootingItself);
  int frames = 0;
  while ((launcher->isShooting || balls->lockCoroutine) && frames++ < 60 * 30) engine->Step();
  ASSERT_FALSE(launcher->isShooting);
  ASSERT_TRUE(launcher->autoDisableObject->ActiveSelf());
  // The rectangle is already in screen coordinates, so the tap on its centre is queued directly
  // instead of going through Tap, which expects a world point.
  const Rect r = launcher->autoDisableObject->GetComponent<RectTransform>()->ScreenRect();
  int clicks = 0;
  // Counting clicks separates a press that reached the button from automatic shooting ending for
  // another reason, such as a tap on the field.
  launcher->autoDisable->onClick.AddListener([&] { ++clicks; });
  Input::Current().QueueTap({r.x + r.width / 2, r.y + r.height / 2}, Time::FrameCount() + 1);
  engine->Step();
  engine->Step();
  engine->Step();
  EXPECT_EQ(clicks, 1) << r.x << " " << r.y << " " << r.width << " " << r.height << " ui " << (engine->FindService<UiEventSystem>() != nullptr);
  EXPECT_FALSE(launcher->shootingItself);
  EXPECT_FALSE(launcher->isShooting) << "the press belonged to the button";
}

TEST_F(LauncherTest, ATapDuringAnAutomaticTurnSwitchesItOffAndTheTurnGoesOn) {
  StartGame(false, false);
  // Twenty balls take longer to launch than the frames of one tap, so the second tap lands while
  // the turn is still launching.
  launcher->currentBullets = 20;
  Tap({0, 0});
  ASSERT_TRUE(launcher->shootingItself);
  ASSERT_TRUE(launcher->ballsLaunching);
  Tap({1, 2});
  EXPECT_FALSE(launcher->shootingItself);
  EXPECT_TRUE(launcher->ballsLaunching) << "the turn continues";
}

TEST_F(LauncherTest, TimeModeIndicatorWalksItsStagesAndAnEmptiedBoardEndsItAtOnce) {
  StartGame(true, false);
  launcher->currentBullets = 1;
  // The timer lasts 2 s and the loop below runs for 3 s, so every stage has time to appear.
  launcher->waitingTime = 2;
  Tap({0, 3});
  std::vector<std::string> seen;
  for (int i = 0; i < 60 * 3; ++i) {
    engine->Step();
    const std::string t = launcher->waiting->sprite.texture;
    // Only changes of texture are recorded, so a stage that was skipped, repeated or shown out of
    // order would break the comparison.
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  }
  const std::vector<std::string> expected = {"shooting/timer-0.png", "shooting/timer-1.png", "shooting/timer-2.png",
                                             "shooting/timer-3.png", "shooting/timer-4.png"};
  EXPECT_EQ(seen, expected);

  // A second turn whose board empties: the timer jumps to its end.
  int frames = 0;
  while ((launcher->isShooting || balls->lockCoroutine) && frames++ < 60 * 30) engine->Step();
  // With a timer of 100 s the 0.3 s that follow could not bring the indicator to its last stage by
  // themselves; only the write to wTime can.
  launcher->waitingTime = 100;
  Tap({0, 3});
  Seconds(0.2);
  launcher->wTime = 1.1f;  // as the ball set does when the last brick breaks
  Seconds(0.1);
  EXPECT_EQ(launcher->waiting->sprite.texture, "shooting/timer-4.png");
}

TEST_F(LauncherTest, TwoTurnsInQuickSuccessionRunOneStuckBallWatch) {
  StartGame(true, false);  // Time mode, a long timer: the ball stays in flight
  launcher->currentBullets = 1;
  launcher->waitingTime = 100;
  launcher->InitiateShooting();
  Seconds(0.2);  // the launching ends after one interval and starts the watch
  ASSERT_FLOAT_EQ(launcher->stuckBallsBugFix, 21);
  launcher->InitiateShooting();  // a second turn right away restarts the watch
  Seconds(0.2);
  ASSERT_FLOAT_EQ(launcher->stuckBallsBugFix, 21);
  Seconds(3.0);
  // From 21, three seconds leave 18. Had the first watch kept running beside the second, the count
  // would fall twice as fast, to about 15.
  EXPECT_FLOAT_EQ(launcher->stuckBallsBugFix, 18) << "one watch counts one second a second";
}

TEST_F(LauncherTest, InTheTutorialEachTapFiresOneBallAndTheLauncherIsReadyAtOnce) {
  StartGame(false, false);
  WS::tutorialMode = true;
  // Nine balls are available, yet each tap is expected to add just one to the launched count,
  // which runs on across taps.
  launcher->currentBullets = 9;
  Tap({0, 3});
  EXPECT_EQ(balls->Stats().launched, 1);
  EXPECT_FALSE(launcher->isShooting);
  Tap({1, 3});
  EXPECT_EQ(balls->Stats().launched, 2);
}

TEST_F(LauncherTest, ArrowKeysTurnTheAimAndSpaceShootsThroughTheSameTurn) {
  StartGame(false, false);
  launcher->currentBullets = 1;
  Tap({0, 3});  // aim up and play one turn
  int frames = 0;
  while ((launcher->isShooting || balls->lockCoroutine) && frames++ < 60 * 30) engine->Step();
  ASSERT_FALSE(launcher->isShooting);
  // The key counts as held from this event until the release is queued, so the aim keeps turning
  // through the steps between.
  Input::Current().Queue(InputEvent::Key(KeyCode::LeftArrow, true));
  Seconds(0.5);  // 90 degrees a second: about 45 degrees to the left of straight up
  Input::Current().Queue(InputEvent::Key(KeyCode::LeftArrow, false));
  engine->Step();
  // An aim of length 3 turned by 45 degrees is about (-2.1, 2.1); the bound of 1.5 leaves room for
  // a frame more or less.
  EXPECT_LT(launcher->direction.x, -1.5f);
  EXPECT_GT(launcher->direction.y, 1.5f);
  Input::Current().Queue(InputEvent::Key(KeyCode::Space, true));
  engine->Step();
  Input::Current().Queue(InputEvent::Key(KeyCode::Space, false));
  engine->Step();
  ASSERT_TRUE(launcher->isShooting) << "Space starts a turn";
  ASSERT_FALSE(launcher->shootingItself) << "a key shot never aims at the centre";
  const Vector2 d = balls->allBallsHidden[0]->ballDir.Normalized();
  // At 45 degrees each part would be about 0.71 in size; 0.4 allows for the spread of a launched
  // ball.
  EXPECT_LT(d.x, -0.4f);
  EXPECT_GT(d.y, 0.4f);
}

}  // namespace
}  // namespace inward::test
