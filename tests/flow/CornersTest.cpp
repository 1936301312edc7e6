// The heads-up display in the game scene: the turn score and its fold into the game score, the
// classic reduction, the block bonus, pause, resume and quit (also in the middle of a turn), and
// the pause on focus loss.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "flow/HudTestSupport.h"
#include "game/UiStyle.h"
#include "platform/io/Debug.h"
#include "shooting/LinealCustomRigidBody.h"
#include "state/Saving_StoringFile.h"
#include "toolkit/SteppedAnimators.h"
#include "toolkit/StringEx.h"

namespace inward::test {
namespace {

Color ColourOf(const Ref<UiText>& t) { return t->color; }

TEST_F(HudTest, TurnScoreShowsTheSumPopsAndFoldsIntoTheGameScore) {
  StartGame(true, false);
  Seconds(3);  // the first banner's fold and its flash are over
  ASSERT_EQ(hud->score->text, "0000");
  // The pop animation is a component on the turn score itself. Its playStart flag tells below
  // whether it is still running.
  auto* pop = hud->inputScore->GetComponent<AnitransformLight_v003>();
  ASSERT_NE(pop, nullptr);

  hud->ScoreBrick("0012");
  EXPECT_TRUE(hud->inputScore->gameObject->ActiveSelf());
  EXPECT_EQ(hud->inputScore->text, "0012");
  EXPECT_FLOAT_EQ(hud->inputScore->transform->LocalScale().x, 1.22f) << "each brick snaps the turn score to keyframe 0";
  Seconds(0.5);
  EXPECT_NEAR(hud->inputScore->transform->LocalScale().x, 1.f, 1e-5f) << "and it settles";
  EXPECT_FALSE(pop->playStart) << "then waits for the next brick";
  Seconds(0.1);
  // The second brick arrives after the pop has settled, so the scale of 1.22 can only come from a
  // restart. The turn score adds up, 12 + 7 = 19.
  hud->ScoreBrick("0007");
  EXPECT_EQ(hud->inputScore->text, "0019");
  EXPECT_FLOAT_EQ(hud->inputScore->transform->LocalScale().x, 1.22f) << "restarted from keyframe 0";
  // The lock holds the plain number while the label pads it to four digits. It grows with each
  // brick, ahead of the game score, which changes only at the fold.
  EXPECT_EQ(Mzc::ReceiveInt(WS::lckScore), "19");
  EXPECT_EQ(hud->score->text, "0000") << "the game score waits for the end of the turn";

  hud->ScoreImplemented();
  EXPECT_EQ(hud->score->text, "0019");
  EXPECT_FALSE(hud->inputScore->gameObject->ActiveSelf());
  EXPECT_EQ(hud->scoreTemp, "0");
  EXPECT_EQ(Mzc::ReceiveInt(WS::totalScoreModeTime), "19");
  // The score flashes: 9 transitions of 0.1 s through accent, white, white, ending white.
  bool flashed = false;
  // The flash lasts 9 x 0.1 = 0.9 s and the loop covers 1.5 s, so it has ended by the checks
  // below. The flag latches because the accent, recognised by its low blue, shows only on some
  // frames.
  for (int f = 0; f < 90; ++f) {
    engine->Step();
    flashed = flashed || ColourOf(hud->score).b < 0.5f;
  }
  EXPECT_TRUE(flashed);
  EXPECT_EQ(ColourOf(hud->score), ui::text) << "back to its colour";
  EXPECT_FALSE(hud->score->GetComponent<ColorSwift_v003>()->playStart) << "stops after its plays";
}

// The part withheld shrinks as the extra balls grow: 96 of 100 with none, 902 of 1000 with one,
// nothing from 20 on. INT_MAX checks that a huge ball count neither overflows nor turns the amount
// negative.
TEST_F(HudTest, ClassicTurnsAddTheirReductionToTheSavedTotal) {
  const struct {
    int plusBalls, turnScore, added;
  } cases[] = {{0, 100, 96}, {20, 100, 0}, {35, 100, 0}, {INT_MAX, 100, 0}, {0, 0, 0}, {1, 1000, 902}};
  WS::classicMode = true;
  int total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("P = " + std::to_string(c.plusBalls) + ", turn " + std::to_string(c.turnScore));
    // The ball count is read through a lock, so each case builds a new one instead of assigning a
    // number.
    WS::currentPlusBalls = Mzc::GenerateLock(std::to_string(c.plusBalls), "hud-test-balls");
    hud->ScoreBrick(std::to_string(c.turnScore));
    // The reduction may not exist before the first fold, which counts as 0. It accumulates over
    // the cases, so each one checks the difference and not the value.
    const int before = Corners::scoreReduceTotal ? Corners::scoreReduceTotal->part.int_value : 0;
    hud->ScoreImplemented();
    ASSERT_TRUE(Corners::scoreReduceTotal);
    EXPECT_EQ(Corners::scoreReduceTotal->part.int_value - before, c.added);
    total += c.added;
  }
  WS::classicMode = false;
  hud->ScoreBrick("100");
  hud->ScoreImplemented();
  // The cases add up to 96 + 902 = 998, and a fold outside the classic variant must leave that
  // untouched.
  EXPECT_EQ(Corners::scoreReduceTotal->part.int_value, total) << "the block variant reduces nothing";
  // Saved: a fresh run reads it back from the named-value file.
  Relaunch();
  // Reads the reduction back by its stored name after the relaunch, so the value has to come from
  // the file and not from the static.
  const Storing_FilePtr reread = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), "red_uce");
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->part.int_value, total);
}

// The bonus needs both a block above the first and a single level advanced to reach it. Starting
// directly at block 4 gives none, so the block number alone does not earn it.
TEST_F(HudTest, BlockBonusOnlyFromBlockTwoWhenASingleLevelWasAdvanced) {
  const struct {
    const char* name;
    int skip;       // the starting block chosen
    int advances;   // boards cleared after it
    int block;
    int bonus;
  } cases[] = {{"first block", 1, 0, 1, 0}, {"second block", 1, 1, 2, 100}, {"third block", 1, 2, 3, 100},
               {"a start at block 4", 4, 0, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame(true, false, c.skip);
    for (int i = 0; i < c.advances; ++i) {
      // Leaves time for the previous banner's fold at 0.6 s. Without the wait an earlier bonus
      // could still be in the turn score when the next one is checked.
      Seconds(1);
      ClearAndAdvance();
    }
    // The lock already includes the bonus still waiting in the turn score. That is why the game
    // score must equal this same number after the fold, with nothing added to it.
    const int before = Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore));
    EXPECT_EQ(WS::currentBlock, c.block);
    EXPECT_EQ(hud->showBlock->text, "BLOCK " + std::to_string(c.block));
    EXPECT_TRUE(hud->showBlock->gameObject->ActiveSelf());
    EXPECT_EQ(Mzc::ToInt(hud->scoreTemp), c.bonus);
    Seconds(0.7);
    EXPECT_EQ(Mzc::ToInt(hud->score->text), before) << "folded in 0.6 s after the banner";
    EXPECT_EQ(hud->scoreTemp, "0");
  }
}

TEST_F(HudTest, BannerBlinksItsPlaysAndHides) {
  StartGame(true, false);
  ASSERT_TRUE(hud->showBlock->gameObject->ActiveSelf());
  ASSERT_NE(hud->showBlock->GetComponent<ColorAnimator_v003>(), nullptr);
  bool dimmed = false;
  // Samples every frame for 2 s, since the dim colour shows only in parts of the blink and a
  // single look could miss it.
  for (int f = 0; f < 60 * 2; ++f) {
    engine->Step();
    dimmed = dimmed || ColourOf(hud->showBlock) == ui::textDim;
  }
  EXPECT_TRUE(dimmed);
  EXPECT_TRUE(hud->showBlock->gameObject->ActiveSelf()) << "still blinking after 2 s";
  Seconds(3);
  EXPECT_FALSE(hud->showBlock->gameObject->ActiveSelf()) << "hidden at the end of its 7 plays";
  EXPECT_EQ(ColourOf(hud->showBlock), ui::text) << "the bright colour is left for the next showing";
}

TEST_F(HudTest, PauseCrawlsAtTheSlowScaleAndResumeGivesEverythingBack) {
  StartGame(true, false);
  // Lets the opening banner finish and hide, so that seeing it again below can only be the work of
  // the pause.
  Seconds(5);
  ShootTurn(30);
  ASSERT_TRUE(background->gameObject->ActiveSelf());
  Press(hud->pause);
  ASSERT_TRUE(hud->IsPaused());
  EXPECT_TRUE(hud->pausePanel->ActiveInHierarchy());
  EXPECT_TRUE(hud->showBlock->gameObject->ActiveSelf()) << "the banner says where the game stands";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0012f);
  EXPECT_FALSE(background->gameObject->ActiveSelf()) << "animated backgrounds off";
  // The flag runs opposite to its name: it is false while the game is paused and true again after
  // resuming.
  EXPECT_FALSE(field.launcher->workingPaused);

  // The game crawls instead of stopping: 20 real seconds are 0.024 s of game time, one fixed step.
  LinealCustomRigidBody* ball = field.balls->ballsThatAreMoving.back();
  const Vector3 at = ball->transform->Position();
  const double gameBefore = Time::GameTimePrecise();
  Seconds(20);
  // The expected advance is 20 x 0.0012 = 0.024 s. The tolerance equals one real second at this
  // scale, which leaves room for frame rounding.
  EXPECT_NEAR(Time::GameTimePrecise() - gameBefore, 20 * 0.0012, 0.0012);
  const float moved = (ball->transform->Position() - at).Magnitude();
  EXPECT_GT(moved, 0.f) << "one step of the ball";
  // The upper bound separates one crawling step from a ball that went on flying at normal speed
  // for 20 seconds.
  EXPECT_LT(moved, 0.5f);

  // A tap on the dim beside the buttons does nothing.
  field.launcher->shootingItself = true;
  // The flag was set just above, and a press that got through to the launcher would change it. Its
  // staying true shows that the panel swallowed the tap.
  TapWorld({0, -2});
  EXPECT_TRUE(field.launcher->shootingItself) << "the dim took the press";
  EXPECT_TRUE(hud->IsPaused());

  Press(hud->unpause);
  EXPECT_FALSE(hud->IsPaused());
  EXPECT_FALSE(hud->showBlock->gameObject->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
  EXPECT_TRUE(background->gameObject->ActiveSelf());
  EXPECT_TRUE(field.launcher->workingPaused);
}

TEST_F(HudTest, QuitGoesToTheMenuWithNoScoreAndToGameOverWithOne) {
  const struct {
    const char* name;
    const char* shown;
    bool menu;
  } cases[] = {{"score 0", "0000", true}, {"score 42", "0042", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the fixture by hand, because the previous case leaves the menu open or the game
    // over.
    TearDown();
    SetUp();
    StartGame(true, false);
    Seconds(1);
    // Only the label is set, no points are scored. Quitting therefore decides between the menu and
    // game over by the number shown in the game score.
    hud->score->text = c.shown;
    Press(hud->pause);
    ASSERT_TRUE(hud->IsPaused());
    Press(hud->quit);
    EXPECT_TRUE(hud->IsQuitting());
    // The buttons sit under the panel's first child. Only that child is hidden, so the panel
    // itself stays up until the delay ends.
    EXPECT_FALSE(hud->pausePanel->Children().front()->ActiveSelf()) << "the buttons go during the delay";
    EXPECT_TRUE(hud->pausePanel->ActiveSelf());
    EXPECT_FALSE(hud->showBlock->gameObject->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    EXPECT_TRUE(background->gameObject->ActiveSelf()) << "the backgrounds come back with the quit";
    Press(hud->quit);  // pressing where the button was starts nothing more
    // Together with the next wait this brackets the delay: the game is still there after 0.5 s and
    // gone by 0.7 s. The second press must not lengthen or repeat it.
    Seconds(0.5);
    EXPECT_TRUE(field.root->ActiveSelf()) << "still waiting";
    EXPECT_GT(field.grid->CountTotalBricks(), 0);
    Seconds(0.2);
    EXPECT_FALSE(hud->IsQuitting());
    EXPECT_FALSE(hud->pausePanel->ActiveSelf());
    // The button group is switched on again while the panel is hidden, so that the next pause
    // opens with its buttons.
    EXPECT_TRUE(hud->pausePanel->Children().front()->ActiveSelf());
    EXPECT_EQ(field.grid->CountTotalBricks(), 0) << "the board emptied";
    EXPECT_TRUE(field.launcher->workingPaused);
    EXPECT_EQ(menu->ActiveSelf(), c.menu);
    EXPECT_EQ(field.root->ActiveSelf(), !c.menu) << "the game hides only for the menu";
    EXPECT_EQ(field.gameOver->lockedGameOver, !c.menu) << "game over only with a score";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
  }
}

TEST_F(HudTest, QuitInTheMiddleOfATurnLeavesAGameThatStartsAgain) {
  StartGame(true, false);
  Seconds(5);
  ShootTurn(40);
  // Waits until some points are in the turn score but not yet folded, which is the state this test
  // is about. The limit of 3 s keeps a turn without hits from looping forever.
  for (int f = 0; f < 60 * 3 && hud->scoreTemp == "0"; ++f) engine->Step();
  ASSERT_NE(hud->scoreTemp, "0") << "the turn has scored";
  Press(hud->pause);
  Seconds(2);
  Press(hud->quit);
  Seconds(1);
  // The game score still reads zero because only the end of a turn folds points in, so the quit
  // goes to the menu although bricks were hit.
  ASSERT_TRUE(menu->ActiveSelf()) << "the turn's points had not reached the score yet: no game over";
  ASSERT_FALSE(field.root->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
  EXPECT_EQ(hud->scoreTemp, "0") << "the abandoned turn's points go with it";
  EXPECT_FALSE(hud->inputScore->gameObject->ActiveSelf());

  // The controller's way into a game: the field shows, the balls are collected, the first board.
  control->ShowTheMenu(false);
  control->ShowTheGame(true);
  field.balls->ResetBullets();
  // Collecting the balls is a routine that takes several frames, so the loop below gives it up to
  // 4 s before the next game starts.
  field.balls->StartRoutine(field.balls->RemoveAllBalls(0));
  for (int f = 0; f < 240 && !field.balls->ballsThatAreMoving.empty(); ++f) engine->Step();
  ASSERT_TRUE(field.balls->ballsThatAreMoving.empty());
  // Opens the shooting latch by hand, since the abandoned turn never reached the end that normally
  // opens it.
  field.launcher->isShooting = false;
  StartGame(true, false);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
  EXPECT_FALSE(hud->IsPaused());
  EXPECT_TRUE(hud->pause->gameObject->ActiveInHierarchy());
  EXPECT_EQ(hud->showBlock->text, "BLOCK 1");
  Seconds(1);
  EXPECT_EQ(hud->score->text, "0000");

  // A whole turn plays, scores from nothing and the next one is let in.
  ShootTurn(10);
  // Block 1 is a handful of bricks: the balls may rattle for most of the turn before the first contact.
  for (int f = 0; f < 60 * 5 && hud->scoreTemp == "0"; ++f) engine->Step();
  ASSERT_NE(hud->scoreTemp, "0");
  // Points left over from the abandoned game would make the lock larger than the turn score, so
  // equality shows that both started from zero.
  EXPECT_EQ(hud->scoreTemp, StringEx::Padded(Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore)), 4)) << "the turn score counts this game only";
  // The latch opens only after the whole turn, including the inward step, so the limit is a
  // generous minute of frames.
  for (int f = 0; f < 60 * 60 && field.launcher->isShooting; ++f) engine->Step();
  EXPECT_FALSE(field.launcher->isShooting) << "the turn ended and the next is ready";
  EXPECT_GT(Mzc::ToInt(hud->score->text), 0) << "and its points landed";
  // And it pauses again like any game.
  Press(hud->pause);
  EXPECT_TRUE(hud->IsPaused());
  EXPECT_TRUE(hud->pausePanel->Children().front()->ActiveSelf());
}

TEST_F(HudTest, FocusLossPausesOnlyWhileAGameIsPlayed) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. They get the fixture
    // as an argument and reach its members through it.
    void (*before)(HudTest&);
    bool pauses;
  } cases[] = {
      {"playing", [](HudTest&) {}, true},
      {"in the menu",
       [](HudTest& t) {
         t.control->ShowTheMenu(true);
         t.control->ShowTheGame(false);
       },
       false},
      {"game over", [](HudTest& t) { t.field.gameOver->RunGameOver(); }, false},
      {"quitting", [](HudTest& t) { t.Press(t.hud->pause), t.Press(t.hud->quit); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartGame(true, false);
    Seconds(1);
    c.before(*this);
    // In the quitting case the pause panel may still be up before the focus loss. The old state is
    // remembered so that the check asks only whether the focus loss added a pause.
    const bool panel = hud->IsPaused();
    Input::Current().Queue(InputEvent::FocusLost());
    engine->Step();
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.pauses ? 0.0012f : 1.f);
    EXPECT_EQ(hud->IsPaused(), c.pauses || panel);
    // A focus loss that came in the menu, at game over or during a quit has to be dropped, not
    // kept until later, so the time scale is looked at again after a second.
    Seconds(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.pauses ? 0.0012f : 1.f) << "and not later either";
  }
}

TEST_F(HudTest, FocusLossWhilePausedOrHeldWaitsForTheGameToBePausable) {
  StartGame(true, false);
  Seconds(1);
  // Already paused: it stays paused, and resuming is not undone by the old focus loss.
  hud->Pause();
  Input::Current().Queue(InputEvent::FocusLost());
  engine->Step();
  EXPECT_TRUE(hud->IsPaused());
  // If the focus loss that arrived during the pause had been kept, it would pause the game again
  // within the next half second.
  hud->Unpause();
  Seconds(0.5);
  EXPECT_FALSE(hud->IsPaused());

  // During the inward step the pause button is hidden: the pause follows as soon as it is back.
  Input::Current().QueueAtFrame(Time::FrameCount() + 1, InputEvent::FocusLost());
  // The routine runs up to its first wait as soon as it is started, so the pause button is already
  // hidden on the next line, before any frame has passed.
  RoutineHandle step = field.generator->StartRoutine(field.generator->SuperSingleProcess());
  ASSERT_FALSE(hud->pause->gameObject->ActiveSelf());
  for (int f = 0; f < 200 && step.IsRunning(); ++f) {
    engine->Step();
    // The step may end within this very frame and bring the button back, so the pause is ruled out
    // only while the routine is still running.
    if (step.IsRunning()) {
      ASSERT_FALSE(hud->IsPaused()) << "not while bricks move";
    }
  }
  // One more frame lets the held request act, in case the routine ended after this frame's check
  // for it.
  engine->Step();
  EXPECT_TRUE(hud->IsPaused()) << "paused once the step let the button back";
  hud->Unpause();

  // A freeze (time scale 0) holds it too.
  Time::SetTimeScale(0);
  Input::Current().Queue(InputEvent::FocusLost());
  // The request stays pending through the freeze and takes effect on the first frame after the
  // scale is back to 1, which also shows that the pause then sets its own slow scale.
  Seconds(0.5);
  EXPECT_FALSE(hud->IsPaused());
  Time::SetTimeScale(1);
  engine->Step();
  EXPECT_TRUE(hud->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0012f);
}

TEST_F(HudTest, HidingTheDisplayInTheQuitDelayLeavesTheNextPauseWhole) {
  StartGame(true, false);
  Seconds(1);
  Press(hud->pause);
  Press(hud->quit);
  ASSERT_TRUE(hud->IsQuitting());
  // Hiding the root cuts the quit delay off halfway, so the steps at its end, such as showing the
  // buttons again, have to be made good another way.
  field.root->SetActive(false);  // the game hidden before the delay ran out
  // Longer than the quit delay of at most 0.7 s, so a delay that survived the hiding would have
  // run out by now.
  Seconds(1);
  field.root->SetActive(true);
  EXPECT_FALSE(hud->IsQuitting());
  EXPECT_TRUE(field.launcher->workingPaused);
  EXPECT_FALSE(hud->IsPaused());
  Press(hud->pause);
  ASSERT_TRUE(hud->IsPaused());
  // The first quit hid the button group. If that were not undone, this pause would open an empty
  // panel with no way to resume or quit.
  EXPECT_TRUE(hud->pausePanel->Children().front()->ActiveSelf()) << "with its buttons";
  Press(hud->quit);
  EXPECT_TRUE(hud->IsQuitting()) << "and it quits again";
}

}  // namespace
}  // namespace inward::test
