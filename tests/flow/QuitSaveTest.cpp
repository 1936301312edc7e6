// A real quit event (SDL_QUIT: the window's close box, Alt+F4) in the whole game scene: mid-turn,
// during game over's count-up and on the menu. Everything the game would have kept is read back
// by a fresh engine from the same data folder, the way the next run reads it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/scenes/GameSceneBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "flow/GameOverPanel.h"
#include "flow/NewMainControl.h"
#include "game/StoredColorsData.h"
#include "menus/NewMenuControl.h"
#include "menus/NewModeComp.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiText.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/Mzc.h"
#include "toolkit/StringEx.h"
#include "toolkit/Timeless.h"

namespace inward::test {
namespace {

int Value(const MezclaPtr& lock) { return Mzc::ToInt(Mzc::ReceiveInt(lock)); }

class QuitSaveTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Corners::scoreReduceTotal.reset();
    StoredColorsData::ResetForTesting();
    StoredColorsData::RunAtStart();
    Renderer::Current().SetOffscreenSize(540, 960);
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    engine->Step();
    for (int i = 0; i < 240 && !game.timePanel->startButton->gameObject->ActiveInHierarchy(); ++i) engine->Step();
    ASSERT_TRUE(game.timePanel->startButton->gameObject->ActiveInHierarchy());
    // The windowed program's input: SDL's own queue.
    Input::Current().EnableSdlEvents(true);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    Corners::scoreReduceTotal.reset();
    StoredColorsData::ResetForTesting();
    Timeless::transcurredDurations = {};
    FieldTest::TearDown();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // A Time game from the menu's start button, at `block`, until the launcher takes a shot.
  void StartTimeGame(int block) {
    bool built = false;
    game.timePanel->startButton->Click();
    game.field.generator->skipLevels = block;
    game.field.generator->onGenerated = [&built] { built = true; };
    for (int i = 0; i < 600 && !(built && game.field.launcher->IsEnabled() && !game.field.launcher->isShooting); ++i)
      engine->Step();
    ASSERT_TRUE(built) << "the first board was not built";
    for (int i = 0; i < 30; ++i) engine->Step();
    game.field.generator->onGenerated = nullptr;
  }
  // A turn shot up and to the right, run until it has scored with balls still in flight.
  void TurnInFlight() {
    game.field.launcher->currentBullets = 40;
    const Vector3 at = game.camera->WorldToScreenPoint({0.3f, 3, 0});
    Input::Current().QueueTap({at.x, at.y}, Time::FrameCount() + 1);
    for (int i = 0; i < 900 && Mzc::ToInt(game.field.hud->scoreTemp) == 0; ++i) engine->Step();
    ASSERT_GT(Mzc::ToInt(game.field.hud->scoreTemp), 0) << "the turn scored nothing";
    ASSERT_FALSE(game.field.balls->ballsThatAreMoving.empty()) << "the turn is over already";
  }
  void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    engine->Step();
    ASSERT_TRUE(engine->QuitRequested());
  }
  // The next run: a fresh engine, the stores and the colour flags read from the files.
  void ReadBack() {
    engine.reset();
    Relaunch();
    Corners::scoreReduceTotal.reset();
    StoredColorsData::ResetForTesting();
    engine = std::make_unique<Engine>();
    NewMainControl::LoadWorldState();
    StoredColorsData::RunAtStart();
  }
  bool Sent(const std::string& name) const {
    for (const auto& e : Analytics::Current().Sent())
      if (e.name == name) return true;
    return false;
  }

  GameScene game;
};

TEST_F(QuitSaveTest, MidTurnTheTurnClosesAndTheGameIsRecordedAsGameOverWould) {
  StartTimeGame(3);
  TurnInFlight();
  PushQuit();
  const int score = Value(WS::lckScore);
  ASSERT_GT(score, 0);
  EXPECT_EQ(game.field.hud->score->text, StringEx::Padded(score, 4)) << "the turn was closed";
  EXPECT_TRUE(Sent("ReachedLevel"));

  ReadBack();
  EXPECT_EQ(Value(WS::m1HighScoreSt), score) << "the top three holds the game";
  EXPECT_EQ(Value(WS::totalScoreModeTime), score) << "the turn's points reached the mode's total";
  EXPECT_TRUE(StoredColorsData::colorsEnabled[1]) << "block 3 of a Time game unlocks time[0]";
  EXPECT_TRUE(StoredColorsData::colorsEnabled[2]) << "and time[1]";
  EXPECT_FALSE(StoredColorsData::colorsEnabled[3]);
}

TEST_F(QuitSaveTest, DuringTheCountUpGameOverGivesWhatItHadLeft) {
  StartTimeGame(1);
  // A game that scored 5500 (its turns added it to the mode's total), ended from the pause: the
  // upgrade table says how many ball upgrades that whole score earns.
  Mzc::OperationEqualsInt(WS::lckScore, "5500");
  Mzc::OperationEqualsInt(WS::totalScoreModeTime, "5500");
  game.field.hud->score->text = "5500";
  game.field.hud->Pause();
  game.field.hud->quit->Click();
  GameOverPanel* over = game.controller->showGameOver.Get();
  ASSERT_NE(over, nullptr);
  for (int i = 0; i < 900 && !(over->actualScore->gameObject->ActiveSelf() && over->currentScore > 0); ++i) engine->Step();
  ASSERT_TRUE(over->InSequence());
  ASSERT_FALSE(game.menuControl->bulletsIncrement.empty());
  ASSERT_LT(over->currentScore, game.menuControl->bulletsIncrement[0]) << "quit before the count-up earned its first upgrade";
  const int upgrades = game.menuControl->ReceiveUpgradeValue(5500).z;
  ASSERT_GE(upgrades, 2) << "the score earns more than one step, so a partial count-up would show";
  PushQuit();

  ReadBack();
  EXPECT_EQ(Value(WS::m1HighScoreSt), 5500);
  EXPECT_EQ(Value(WS::currentPlusBalls), upgrades) << "the upgrade for the whole score";
}

TEST_F(QuitSaveTest, OnTheMenuTheChangesInMemoryReachTheFilesAndNoGameIsRecorded) {
  // Changed in place and not yet written, as the game leaves its records between saves.
  WS::gameMoves->part.int_value = 7;
  Mzc::OperationEqualsInt(WS::totalMovesModeHits, "42");
  PushQuit();
  EXPECT_FALSE(Sent("ReachedLevel"));

  ReadBack();
  EXPECT_EQ(WS::gameMoves->part.int_value, 7);
  EXPECT_EQ(Value(WS::totalMovesModeHits), 42);
  EXPECT_EQ(Value(WS::m1HighScoreSt), 0);
  EXPECT_FALSE(StoredColorsData::colorsEnabled[1]);
}

}  // namespace
}  // namespace inward::test
