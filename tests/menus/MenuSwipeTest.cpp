// The menu's way between its two mode panels: the swipe's threshold, one switch per press, the
// slide and where it leaves the panels, the keys, and the menu coming back to the mode in play.
#include <gtest/gtest.h>

#include <vector>

#include "menus/MenuTestSupport.h"
#include "platform/render/Renderer.h"

namespace inward::test {
namespace {

TEST_F(MenuTest, OpensOnTheTimePanelWithItsButtonsOnceTheSlideInEnds) {
  EXPECT_TRUE(WS::crrentMode);
  EXPECT_TRUE(menu.control->ShowingTime());
  EXPECT_FLOAT_EQ(StripX(), 0);
  EXPECT_TRUE(menu.time->startButton->gameObject->ActiveSelf());
  EXPECT_TRUE(menu.hits->startButton->gameObject->ActiveSelf());
  EXPECT_EQ(menu.time->info[0]->text, MenuBuilder::Shipped().timeDescription);

  // During the slide in the buttons and descriptions are hidden: a fresh menu, frame by frame.
  engine.reset();
  engine = std::make_unique<Engine>();
  NewMainControl::LoadWorldState();
  menu = MenuBuilder::Build(engine->ActiveScene(), nullptr);
  engine->Step();
  engine->Step();
  EXPECT_TRUE(menu.control->Sliding());
  EXPECT_FALSE(menu.time->startButton->gameObject->ActiveSelf());
  EXPECT_FALSE(menu.time->levelsButton->gameObject->ActiveSelf());
  EXPECT_FALSE(menu.time->scoresButton->gameObject->ActiveSelf());
  EXPECT_FALSE(menu.time->info[0]->gameObject->ActiveSelf());
  EXPECT_GT(StripX(), 0) << "the panels come in from the right";
}

// Travel of one press: the pixel moves of its frames (Mouse X = pixels x 0.1, maxDistance 10).
struct SwipeCase {
  const char* name;
  std::vector<float> moves;
  bool switches;
};

TEST_F(MenuTest, ASwipeSwitchesOnlyBeyondMaxDistanceAndOncePerPress) {
  const SwipeCase cases[] = {
      {"exactly the threshold", {25, 25, 25, 25}, false},
      {"the threshold back and forth", {50, -50}, false},
      {"leftwards past it", {-40, -40, -21}, true},
      {"back and forth past it", {60, -41}, true},
      {"one long drag, longer than the slide", std::vector<float>(60, 40.f), true},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartProcess();
    Press();
    for (float dx : c.moves) MoveBy(dx);
    Release();
    Settle();
    EXPECT_EQ(WS::crrentMode, !c.switches);
    EXPECT_EQ(menu.control->ShowingTime(), !c.switches);
    EXPECT_FLOAT_EQ(StripX(), c.switches ? -1080.f : 0.f);
  }
}

TEST_F(MenuTest, TheSlideHidesTheButtonsAndLeavesOnlyTheOtherPanelOnScreen) {
  const float width = static_cast<float>(Renderer::Current().ScreenWidth());
  EXPECT_NEAR(Centre(menu.time).x, width / 2, 1);
  EXPECT_GT(Centre(menu.hits).x, width);

  Press();
  MoveBy(60);
  MoveBy(60);
  EXPECT_TRUE(menu.control->Sliding());
  EXPECT_FALSE(WS::crrentMode) << "the mode changes as the slide starts";
  for (int i = 0; i < 6; ++i) engine->Step();
  EXPECT_FALSE(menu.hits->startButton->gameObject->ActiveSelf()) << "no START while the panels move";
  EXPECT_LT(StripX(), 0);
  EXPECT_GT(StripX(), -1080);
  Release();
  Settle();
  EXPECT_NEAR(Centre(menu.hits).x, width / 2, 1);
  EXPECT_LT(Centre(menu.time).x, 0);
  EXPECT_TRUE(menu.hits->startButton->gameObject->ActiveSelf());

  // The next swipe slides back and selects Time again, whichever way it goes.
  Press();
  MoveBy(-120);
  Release();
  Settle();
  EXPECT_TRUE(WS::crrentMode);
  EXPECT_NEAR(Centre(menu.time).x, width / 2, 1);
}

TEST_F(MenuTest, ArrowKeysSwitchOncePerPressTowardsTheirSide) {
  Key(KeyCode::LeftArrow);  // Time is already the leftmost panel
  Settle();
  EXPECT_TRUE(WS::crrentMode);
  EXPECT_FLOAT_EQ(StripX(), 0);

  // Held over many frames a key is still one press.
  Input::Current().Queue(InputEvent::Key(KeyCode::RightArrow));
  for (int i = 0; i < 60; ++i) engine->Step();
  Input::Current().Queue(InputEvent::Key(KeyCode::RightArrow, false));
  engine->Step();
  Settle();
  EXPECT_FALSE(WS::crrentMode);
  EXPECT_FLOAT_EQ(StripX(), -1080);

  // A key during a slide is not kept for later.
  Key(KeyCode::LeftArrow);
  Key(KeyCode::RightArrow);
  Settle();
  EXPECT_TRUE(WS::crrentMode);
  EXPECT_FLOAT_EQ(StripX(), 0);

  // The page arrows do what the keys do.
  menu.nextButton->Click();
  Settle();
  EXPECT_FALSE(WS::crrentMode);
  menu.nextButton->Click();
  Settle();
  EXPECT_FALSE(WS::crrentMode);
}

TEST_F(MenuTest, BackAtTheMenuThePanelOfTheModeInPlayShows) {
  // A Hits game began without the menu's choice (the --play shortcut, or the menu hidden mid-slide):
  // the menu returns on the Hits panel, at rest, its buttons shown.
  menu.root->SetActive(false);
  WS::crrentMode = false;
  menu.root->SetActive(true);
  EXPECT_FALSE(menu.control->Sliding());
  EXPECT_FALSE(menu.control->ShowingTime());
  EXPECT_FLOAT_EQ(StripX(), -1080);
  EXPECT_TRUE(menu.hits->startButton->gameObject->ActiveSelf());

  Press();
  MoveBy(-200);
  Release();
  Settle();
  EXPECT_TRUE(WS::crrentMode) << "the next swipe goes to the other panel";
  EXPECT_FLOAT_EQ(StripX(), 0);

  // Hidden in the middle of a slide: back at rest on the mode the slide chose.
  Press();
  MoveBy(200);
  engine->Step();
  engine->Step();
  menu.root->SetActive(false);
  Release();
  menu.root->SetActive(true);
  EXPECT_FALSE(menu.control->Sliding());
  EXPECT_FALSE(WS::crrentMode);
  EXPECT_FLOAT_EQ(StripX(), -1080);
  EXPECT_TRUE(menu.hits->startButton->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace inward::test
