// The back key on the menu asks before the application quits; on a running game it still pauses.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/GameSceneBuilder.h"
#include "app/scenes/QuitDialogBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "flow/PopUpScript.h"
#include "menus/NewModeComp.h"
#include "platform/core/GameTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiText.h"

namespace inward::test {
namespace {

class QuitDialogTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    quit = QuitDialogBuilder::Build(engine->ActiveScene(), game.menu, game.goBack);
    engine->Step();
  }
  void Back() {
    Input::Current().Queue(InputEvent::Key(KeyCode::Escape));
    engine->Step();
    Input::Current().Queue(InputEvent::Key(KeyCode::Escape, false));
    engine->Step();
  }
  // Real seconds of frames: the dialog grows in and shrinks out in nearly stopped game time.
  void Run(double seconds) { engine->RunFor(seconds); }
  bool DialogOpen() const { return quit.popUp->gameObject->ActiveInHierarchy(); }

  GameScene game;
  QuitDialogBuilder::Pieces quit;
};

TEST_F(QuitDialogTest, BackOnTheMenuAsksThenStayGoesOnAndQuitQuits) {
  ASSERT_NE(quit.popUp, nullptr);
  Run(1);
  ASSERT_TRUE(game.menu->ActiveInHierarchy());
  EXPECT_FALSE(DialogOpen());

  Back();
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(quit.popUp->infoText->text, "Quit the game?");
  EXPECT_EQ(quit.popUp->acceptText->text, "QUIT");
  EXPECT_EQ(quit.popUp->cancelText->text, "STAY");
  Run(2);  // grown in: the buttons take presses
  // The back key again is STAY: the dialog goes, the game runs on at full speed.
  Back();
  Run(3);
  EXPECT_FALSE(DialogOpen());
  EXPECT_FALSE(engine->QuitRequested());
  EXPECT_FLOAT_EQ(engine->time.timeScale, 1);

  Back();
  Run(2);
  ASSERT_TRUE(DialogOpen());
  EXPECT_TRUE(quit.popUp->acceptButton->Click());
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(QuitDialogTest, BackInAGamePausesAndNeverAsks) {
  Run(1);
  ASSERT_TRUE(game.timePanel->startButton->Click());
  Run(3);
  ASSERT_FALSE(game.menu->ActiveInHierarchy());
  Back();
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(game.field.hud->IsPaused());
  EXPECT_FALSE(engine->QuitRequested());
}

}  // namespace
}  // namespace inward::test
