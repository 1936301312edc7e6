// The mode panels: the statistics from the locks and named values an earlier run saved, the
// starting-block choice at its bounds, the classic variant, the world-token mark, and the
// how-to-play toggle.
#include <gtest/gtest.h>

#include <string>

#include "menus/ChangeHowToImagePosition.h"
#include "menus/DetectResolution.h"
#include "menus/MenuTestSupport.h"
#include "menus/VersionTxt.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"

namespace inward::test {
namespace {

// Puts a value where an earlier run would have left it. The record returned by the load is the one
// to change and save, not the fresh one passed in. WS is not touched, so the value has to be
// loaded before the menu can show it.
void StoreInt(const char* key, int value) {
  auto fresh = std::make_shared<Storing_File>();
  Storing_FilePtr r = Saving_StoringFile::GenerateAndLoad(fresh, key);
  ASSERT_TRUE(r);
  r->part.int_value = value;
  ASSERT_TRUE(Saving_StoringFile::Saving(r));
}

// Works as StoreInt does, but writes the record's bool_value, which is what the world tokens use.
void StoreBool(const char* key, bool value) {
  auto fresh = std::make_shared<Storing_File>();
  Storing_FilePtr r = Saving_StoringFile::GenerateAndLoad(fresh, key);
  ASSERT_TRUE(r);
  r->part.bool_value = value;
  ASSERT_TRUE(Saving_StoringFile::Saving(r));
}

// Unlike StoreInt this changes the live WS lock, as decimal text, and then saves it. It therefore
// needs the world state that the fixture's SetUp has already loaded.
void SetLock(MezclaPtr& lock, int value) {
  Mzc::OperationEqualsInt(lock, std::to_string(value));
  ASSERT_TRUE(Mezcla_Storing::Saving(lock));
}

class ModePanelTest : public MenuTest {
protected:
  // The furthest blocks as a finished game leaves them, read back by a new run.
  void Reached(int time, int hits, int saved) {
    // The order matters: the values are saved first, Relaunch then gives fresh stores, and
    // StartProcess loads the world state from them and builds a new menu. Pointers into the
    // previous menu are invalid afterwards.
    StoreInt("ReachBlocksTime", time);
    StoreInt("ReachBlocksHits", hits);
    StoreInt("levelSkipSaved", saved);
    Relaunch();
    StartProcess();
  }
  // The reference is to the label's live text, so it follows each click but must not be kept
  // across a StartProcess.
  const std::string& Levels(const NewModeComp* p) const { return p->levelsText->text; }
};

TEST_F(ModePanelTest, StatisticsComeFromWhatAnEarlierRunSaved) {
  // Every number differs from the others, so a row that reads the wrong lock or the other mode's
  // value fails the comparison.
  SetLock(WS::totalMovesModeTime, 321);
  SetLock(WS::m1HighScoreSt, 9876);
  SetLock(WS::totalScoreModeTime, 45000);
  SetLock(WS::gamesPlayedeModeTime, 12);
  SetLock(WS::totalMovesModeHits, 77);
  SetLock(WS::m2HighScoreSt, 1500);
  SetLock(WS::totalScoreModeHits, 3000);
  SetLock(WS::gamesPlayedeModeHits, 4);
  StoreInt("ReachBlocksTime", 9);
  StoreInt("ReachClassicTime", 3);
  StoreInt("ReachBlocksHits", 6);
  StoreInt("ReachClassicHits", 2);
  // Time's four tokens are complete, while Hits lacks its last one, so only the Time panel may
  // show the mark.
  for (const char* t : {"wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX", "wrldTknY"})
    StoreBool(t, true);
  Relaunch();
  StartProcess();

  // Entry 0 is the description, so the statistics are entries 1 to 5: moves, high score, total
  // score, games played and furthest block.
  const auto texts = [](const NewModeComp* p) {
    std::vector<std::string> out;
    for (int i = 1; i < 6; ++i) out.push_back(p->info[static_cast<size_t>(i)]->text);
    return out;
  };
  EXPECT_EQ(texts(menu.time), (std::vector<std::string>{"321", "9876", "45000", "12", "9"}));
  EXPECT_EQ(texts(menu.hits), (std::vector<std::string>{"77", "1500", "3000", "4", "6"}));
  EXPECT_TRUE(menu.time->gradientMask->ActiveSelf()) << "A to D collected";
  EXPECT_FALSE(menu.hits->gradientMask->ActiveSelf()) << "Z is missing";

  WS::classicMode = true;
  // Only the last row depends on classic, and it changes on a refresh: 9 becomes 3 for Time and 6
  // becomes 2 for Hits.
  menu.time->MenuRefresh();
  menu.hits->MenuRefresh();
  EXPECT_EQ(menu.time->info[5]->text, "3");
  EXPECT_EQ(menu.hits->info[5]->text, "2");
  EXPECT_TRUE(menu.time->gradientMask->ActiveSelf()) << "the refresh never hides the mark";
}

TEST_F(ModePanelTest, StartingBlockStepsWithinTheFurthestBlockAndWraps) {
  const struct {
    const char* name;
    // reachTime is the furthest Time block, saved is the stored choice, and presses counts the
    // clicks on the levels button.
    int reachTime, saved, presses;
    const char* shown;
  } cases[] = {
      {"nothing reached: always block 1", 0, 4, 3, "BLOCK 1"},
      {"block 5 of 5 wraps to 1", 5, 5, 1, "BLOCK 1"},
      {"block 3 of 5 steps to 4", 5, 3, 1, "BLOCK 4"},
      {"a stored block above the furthest is not offered", 5, 9, 0, "BLOCK 1"},
      {"a stored block below 1 becomes the furthest", 5, -2, 0, "BLOCK 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hits gets 0 in every case, which does not matter because Time is the selected mode and
    // bounds the choice.
    Reached(c.reachTime, 0, c.saved);
    for (int i = 0; i < c.presses; ++i) menu.time->levelsButton->Click();
    EXPECT_EQ(Levels(menu.time), c.shown);
    EXPECT_EQ("BLOCK " + std::to_string(WS::currentLevelSkip), c.shown);
    Relaunch();  // what the button stored is what the next run finds
    // The probe starts at -1, a number no case expects, so a value that was never stored cannot
    // pass. The cases without a press show that bounding stores its result too: a saved 9 with 5
    // reached is found as 1 by the next run.
    auto probe = std::make_shared<Storing_File>();
    probe->part.int_value = -1;
    EXPECT_EQ("BLOCK " + std::to_string(Saving_StoringFile::GenerateAndLoad(probe, "levelSkipSaved")->part.int_value),
              c.shown);
  }
}

TEST_F(ModePanelTest, TheFirstRefreshKeepsATimeChoiceThatHitsHasNotReached) {
  // The world state starts on Hits; the menu selects Time before its panels bound the choice.
  Reached(8, 2, 6);
  // Bounded by the 2 of Hits, the stored 6 would have dropped to 1. Bounded by the 8 of Time, it
  // stays.
  EXPECT_EQ(Levels(menu.time), "BLOCK 6");
  EXPECT_EQ(WS::currentLevelSkip, 6);
}

TEST_F(ModePanelTest, ClassicDisablesTheLevelsButtonButKeepsTheStoredBlock) {
  Reached(5, 0, 3);
  WS::classicMode = true;
  menu.time->MenuRefresh();
  EXPECT_EQ(Levels(menu.time), "CLASSIC");
  EXPECT_FALSE(menu.time->levelsButton->interactable);
  // A click on a disabled button returns false and has no effect, so the choice is still 3 below
  // and comes back once classic is off.
  EXPECT_FALSE(menu.time->levelsButton->Click());
  EXPECT_LT(menu.time->levelsText->color.a, 1) << "a disabled choice looks disabled";
  EXPECT_EQ(WS::currentLevelSkip, 3);

  WS::classicMode = false;
  menu.time->MenuRefresh();
  EXPECT_EQ(Levels(menu.time), "BLOCK 3");
  EXPECT_TRUE(menu.time->levelsButton->interactable);
  EXPECT_FLOAT_EQ(menu.time->levelsText->color.a, 1);
}

TEST_F(ModePanelTest, AStartedModeNeverBeginsAboveItsOwnFurthestBlock) {
  // Block 7 was chosen while Hits (furthest 10) was selected; Time has reached nothing. Starting
  // the Time panel must not hand block 7 to the generator.
  Reached(0, 10, 1);
  // Hits is selected and 7 is stored directly. The refresh reads the stored value again and keeps
  // it, as 7 lies within the 10 that Hits has reached.
  WS::crrentMode = false;
  StoreInt("levelSkipSaved", 7);
  menu.hits->MenuRefresh();
  EXPECT_EQ(WS::currentLevelSkip, 7);
  // The click selects Time before the choice is bounded, so 7 is measured against a furthest block
  // of 0 and falls to 1.
  menu.time->startButton->Click();
  EXPECT_TRUE(WS::crrentMode);
  EXPECT_EQ(WS::currentLevelSkip, 1);

  // The panel of the mode already selected keeps its choice.
  WS::crrentMode = false;
  // Passing false bounds the choice without stepping it. With 10 blocks reached, a step from 1
  // would have given 2.
  menu.hits->ChoosingLevel(false);
  menu.hits->startButton->Click();
  EXPECT_FALSE(WS::crrentMode);
  EXPECT_EQ(WS::currentLevelSkip, 1) << "stored back as 1 by the Time start";
}

TEST_F(ModePanelTest, HowToPlayTogglesBetweenTheMenuTipsAndTheRules) {
  // The mode is static and may hold what an earlier test left, so the test sets its own starting
  // point.
  ChangeHowToImagePosition::mode = true;
  // Both helpers go through menu at each call, so they still work after StartProcess has replaced
  // the menu further down.
  auto y = [&](int i) { return menu.howToPlay->Children()[static_cast<size_t>(i)]->GetComponent<RectTransform>()->anchoredPosition.y; };
  auto onScreen = [&](int i) {
    // A card counts as on screen when its lower edge is at or above 0, the bottom of the screen.
    const Rect r = menu.howToPlay->Children()[static_cast<size_t>(i)]->GetComponent<RectTransform>()->ScreenRect();
    return r.y >= 0;
  };
  menu.helpButton->Click();
  EXPECT_FALSE(ChangeHowToImagePosition::mode);
  EXPECT_FLOAT_EQ(y(0), 102);
  EXPECT_FLOAT_EQ(y(1), -102);
  EXPECT_TRUE(onScreen(0));
  EXPECT_FALSE(onScreen(1)) << "the other card waits below the screen's edge";
  menu.helpButton->Click();
  EXPECT_TRUE(ChangeHowToImagePosition::mode);
  EXPECT_FLOAT_EQ(y(0), -102);
  EXPECT_FLOAT_EQ(y(1), 102);

  // A scene made again in the same run shows what the run's mode says.
  ChangeHowToImagePosition::mode = false;
  StartProcess();
  EXPECT_FLOAT_EQ(y(0), 102);
  ChangeHowToImagePosition::mode = true;

  // Looked up only now, because the StartProcess above destroyed the earlier label.
  UiText* version = menu.root->GetComponentInChildren<VersionTxt>()->GetComponent<UiText>();
  EXPECT_EQ(version->text, "V" + VersionTxt::ApplicationVersion());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version->text.rfind("V0.", 0), 0u) << version->text;
}

TEST_F(ModePanelTest, DetectResolutionFitsCameraAndBordersToTheAspect) {
  GameObject* o = engine->ActiveScene().CreateObject("Cam");
  auto* cam = o->AddComponent<Camera>();
  GameObject* walls[4];
  for (auto& w : walls) w = engine->ActiveScene().CreateObject("Wall");
  auto* fit = o->AddComponent<DetectResolution>();
  // The borders are assigned before the first step, and the positions are checked only after it.
  fit->horizontalBorders = {walls[0], walls[1]};
  fit->verticalBorders = {walls[2], walls[3]};
  engine->Step();
  const float a = cam->Aspect();  // 540 x 960
  EXPECT_NEAR(a, 0.5625f, 1e-4f);
  // With an aspect of 0.5625 the size is 9.4375, and the side walls stand at 9.94375 to the right
  // and left.
  EXPECT_NEAR(cam->orthographicSize, 10 - a, 1e-5f);
  EXPECT_NEAR(walls[1]->transform.Position().x, 10 - a / 10, 1e-5f);
  EXPECT_NEAR(walls[0]->transform.Position().x, -(10 - a / 10), 1e-5f);
  EXPECT_NEAR(walls[3]->transform.Position().y, -(10 - a), 1e-5f);
  EXPECT_NEAR(walls[2]->transform.Position().y, 10 - 10 - a / 10, 1e-5f);

  // A divider of 0 leaves the borders where they are.
  fit->divider = 0;
  // The wall is moved to 3, well away from its fitted 9.94375, so a border that was moved after
  // all would show.
  walls[1]->transform.SetPosition({3, 0, 0});
  fit->BordersConfiguration();
  EXPECT_FLOAT_EQ(walls[1]->transform.Position().x, 3);
}

}  // namespace
}  // namespace inward::test
