// The menu controller's ball-upgrade arithmetic and its authored table, and the colour data of game
// over: the unlock flags kept across launches and the colour table asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/GameOverTestSupport.h"
#include "platform/io/Debug.h"

namespace inward::test {
namespace {

// Runs the menu controller alone in an otherwise empty scene, so the results depend only on the
// tables, stored scores and locks that a test sets itself.
class BallUpgradeTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    LoadGameLocks();
    nmc = engine.ActiveScene().CreateObject("Menu")->AddComponent<NewMenuControl>();
  }
  void TearDown() override {
    // The classic reduction is a static, so it would outlive the fixture and be taken off the
    // totals of a later test.
    Corners::scoreReduceTotal.reset();
    SaveFolderTest::TearDown();
  }
  Engine engine;
  NewMenuControl* nmc = nullptr;
};

// The expected triple reads as points gathered into the current step, size of that step, and
// level. With (100, 200) and 150 points, the first step takes 100, leaving 50 of 200 at level 1.
// The last step is never used up: 350 gives 350 - 100 = 250 against 200, still at level 1.
TEST_F(BallUpgradeTest, UpgradeTableGivesProgressStepAndLevel) {
  const struct {
    const char* what;
    std::vector<int> table;
    int total;
    bool testing;
    Vector3Int expected;
  } cases[] = {
      {"(100, 200): 50", {100, 200}, 50, false, {50, 100, 0}},
      {"(100, 200): 150", {100, 200}, 150, false, {50, 200, 1}},
      {"(100, 200): 350, every step done", {100, 200}, 350, false, {250, 200, 1}},
      {"(100, 200): exactly the first step", {100, 200}, 100, false, {0, 200, 1}},
      {"(100, 200): nothing gathered", {100, 200}, 0, false, {0, 100, 0}},
      {"empty table", {}, 420, false, {420, 0, 0}},
      {"testing raises the level by 15", {100, 200}, 150, true, {50, 200, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nmc->bulletsIncrement = c.table;
    nmc->testing = c.testing;
    // The stored scores are added to the argument, so both are zeroed to make c.total the whole
    // sum.
    nmc->storedTimeScore = nmc->storedHitsScore = 0;
    EXPECT_EQ(nmc->ReceiveUpgradeValue(c.total), c.expected);
  }
}

TEST_F(BallUpgradeTest, SnapshotTakesTheGameOffOnceAndTheClassicWithholdingCounts) {
  nmc->bulletsIncrement = {100, 200};
  SetLock(WS::totalScoreModeTime, 120);
  SetLock(WS::totalScoreModeHits, 90);  // a Hits game of 60 already folded in
  // The hits total of 90 already holds this game's 60, so the snapshot keeps 30. Without that the
  // game would count twice once it is passed to ReceiveUpgradeValue, which gives 210 here, or 110
  // into the second step.
  nmc->UpdateScoreForUpgrading(60);
  EXPECT_EQ(nmc->storedTimeScore, 120);
  EXPECT_EQ(nmc->storedHitsScore, 30);
  EXPECT_EQ(nmc->ReceiveUpgradeValue(60), (Vector3Int{110, 200, 1})) << "120 + 30 + 60";
  // The withheld points come off the sum before the table is applied: 210 - 40 = 170, which is 70
  // past the first step.
  Corners::scoreReduceTotal->part.int_value = 40;  // withheld by the classic variant
  EXPECT_EQ(nmc->ReceiveUpgradeValue(60), (Vector3Int{70, 200, 1}));
  const struct {
    int power, sum;
  } sums[] = {{-1, 0}, {0, 100}, {1, 300}, {7, 300}};
  // PowerUpValue sums the steps up to and including the given index. Index -1 gives 0, and an
  // index past the end stops at the full sum, 100 + 200 = 300.
  for (const auto& s : sums) EXPECT_EQ(nmc->PowerUpValue(s.power), s.sum) << s.power;
}

TEST_F(BallUpgradeTest, ShippedUpgradeTableGrowsAndADamagedOneGivesNone) {
  const std::vector<int> table = NewMenuControl::LoadUpgradeTable();
  ASSERT_EQ(table.size(), 20u);
  // A first time-mode game scores about five hundred, a first hits-mode game far less.
  EXPECT_GE(table[0], 200) << "a first extra ball takes a game or two";
  EXPECT_LE(table[0], 1000);
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_GT(table[i], table[i - 1]) << "steps grow";

  const std::string bad = (root / "bad.json").string();
  // A negative step, a wrong root type, a wrong value type and unparsable text. One bad entry
  // rejects the whole table: the valid 100 before the -5 is not kept.
  for (const char* text : {"{\"bulletsIncrement\": [100, -5]}", "[1, 2]", "{\"bulletsIncrement\": \"many\"}", "{{{"}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load reads it.
    std::ofstream(bad, std::ios::trunc) << text;
    LogCapture log;
    EXPECT_TRUE(NewMenuControl::LoadUpgradeTable(bad).empty()) << text;
    EXPECT_TRUE(log.Contains("UPGRADE TABLE")) << text;
  }
}

TEST_F(BallUpgradeTest, RunAtStartKeepsTheStoredFlagsAndFillsUpAShortArray) {
  StoredColorsData::ResetForTesting();
  StoredColorsData::RunAtStart();
  EXPECT_TRUE(StoredColorsData::colorsEnabled[0]) << "white is always there";
  StoredColorsData::colorsEnabled[3] = StoredColorsData::colorsEnabled[9] = true;
  StoredColorsData::SavingColors();

  Relaunch();
  // Clears the flags held in memory, so that what RunAtStart shows next can only come from the
  // save.
  StoredColorsData::ResetForTesting();
  StoredColorsData::RunAtStart();
  ASSERT_EQ(StoredColorsData::colorsEnabled.size(), 21u);
  for (int f = 0; f < 21; ++f) EXPECT_EQ(StoredColorsData::colorsEnabled[f], f == 0 || f == 3 || f == 9) << f;

  // An older save with three flags: kept, filled up to 21.
  Relaunch();
  Storing_FilePtr stored = Saving_StoringFile::GenerateAndLoad(nullptr, "colors_storing");
  // Flag 0 is stored as false but expected to be true below, so loading has to switch white on as
  // well as append the 18 missing flags as false.
  stored->part.array_bool_value = std::vector<bool>{false, true, true};
  Saving_StoringFile::Saving(stored);
  Relaunch();
  StoredColorsData::ResetForTesting();
  StoredColorsData::RunAtStart();
  ASSERT_EQ(StoredColorsData::colorsEnabled.size(), 21u);
  for (int f = 0; f < 21; ++f) EXPECT_EQ(StoredColorsData::colorsEnabled[f], f <= 2) << f;
}

TEST_F(BallUpgradeTest, ColourTableLoadsTheShippedColoursAndFallsBackToWhite) {
  const ColorsForItems shipped = ColorsForItems::LoadShipped();
  ASSERT_EQ(shipped.time.size(), 4u);
  ASSERT_EQ(shipped.hits.size(), 4u);
  ASSERT_EQ(shipped.classic.size(), 2u);
  EXPECT_EQ(shipped.white.color, Color::White());
  for (const auto* list : {&shipped.time, &shipped.hits, &shipped.classic}) {
    for (const ColorsAndName& c : *list) {
      // Bright enough to read on the dark board.
      EXPECT_GT(std::max({c.color.r, c.color.g, c.color.b}), 0.9f) << c.name;
      EXPECT_FLOAT_EQ(c.color.a, 1.f) << c.name;
    }
  }

  const std::string bad = (root / "colors.json").string();
  // Unparsable text, a white with three components instead of four, and a red of 2 under an
  // otherwise valid white. Each one empties all three lists, not just the list with the bad entry.
  for (const char* text : {"not json", "{\"white\": {\"name\": \"W\", \"color\": [1, 1, 1]}}",
                           "{\"white\": {\"name\": \"W\", \"color\": [1, 1, 1, 1]}, \"time\": [{\"name\": \"X\", \"color\": [2, 0, 0, 1]}]}"}) {
    std::ofstream(bad, std::ios::trunc) << text;
    LogCapture log;
    const ColorsForItems t = ColorsForItems::Load(bad);
    EXPECT_TRUE(t.time.empty() && t.hits.empty() && t.classic.empty()) << text;
    // The last text names its white "W", so reading "White" here shows that a rejected file
    // contributes nothing, not even its valid part.
    EXPECT_EQ(t.white.name, "White");
    // Comparing addresses checks that At returns the table's own white for an index past the end,
    // not a copy or a read outside the list.
    EXPECT_EQ(&t.At(t.time, 2), &t.white) << "a short table reads white";
    EXPECT_TRUE(log.Contains("COLOR TABLE")) << text;
  }
  LogCapture log;
  EXPECT_TRUE(ColorsForItems::Load((root / "missing.json").string()).time.empty());
  EXPECT_TRUE(log.Contains("ONLY WHITE IS OFFERED"));
}

}  // namespace
}  // namespace inward::test
