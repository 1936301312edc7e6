#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FieldTestSupport.h"
#include "platform/io/Debug.h"
#include "platform/render/WorldText.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/Saving_StoringFile.h"

namespace inward::test {
namespace {

class BricksGeneratorTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    BuildField();
  }
  int CountType(int type) const {
    int n = 0;
    for (GridObject* g : field.grid->allBricks) n += HexaGrid::DetectFullBrick(g) && g->brickType == type ? 1 : 0;
    return n;
  }
};

TEST_F(BricksGeneratorTest, LevelAdvanceGrowsBallsSpeedAndStrengthPerModeAndVariant) {
  struct Case {
    bool time, classic;
    std::vector<int> balls;
    std::vector<int> strength;  // hits mode only
  };
  const Case cases[] = {
      {true, false, {1, 2, 3, 4, 4, 5, 6}, {}},  // entering level 4 (from 3) adds no ball
      {true, true, {10, 14, 18, 22, 26, 30, 34}, {}},
      {false, false, {1, 2, 5, 5, 5, 7, 9}, {1, 3, 4, 7, 16, 20, 24}},
      {false, true, {18, 20, 26, 27, 28, 31, 34}, {1, 3, 4, 7, 16, 20, 24}},
  };
  const float speeds[] = {3.5f, 3.8f, 4.1f, 4.4f, 4.7f, 5.0f, 5.3f};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time ? "time" : "hits") + (c.classic ? " classic" : ""));
    StartGame(c.time, c.classic);
    for (std::size_t level = 0; level < c.balls.size(); ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      EXPECT_EQ(field.generator->currentLevel, static_cast<int>(level));
      EXPECT_EQ(WS::currentBlock, static_cast<int>(level) + 1);
      EXPECT_EQ(field.launcher->currentBullets, c.balls[level]);
      EXPECT_NEAR(field.balls->ballSpeed, speeds[level], 1e-4f);
      if (c.time) {
        EXPECT_NEAR(field.launcher->waitingTime, 3.8f + 0.2f * static_cast<float>(level), 1e-4f);
      } else {
        EXPECT_EQ(field.balls->hits, c.strength[level]);
      }
      if (level + 1 < c.balls.size()) ClearAndAdvance();
    }
  }
  // The speed stops growing once it has passed 5.7.
  for (int i = 0; i < 3; ++i) ClearAndAdvance();
  EXPECT_NEAR(field.balls->ballSpeed, 5.9f, 1e-4f);
}

TEST_F(BricksGeneratorTest, MultiLevelStartAdvancesWithGainsButRecordsOnlyBlockOne) {
  StartGame(true, false, 3);
  EXPECT_EQ(field.generator->currentLevel, 2);
  EXPECT_EQ(WS::currentBlock, 3);
  EXPECT_EQ(field.generator->skipLevels, 1) << "one level at a time afterwards";
  EXPECT_EQ(field.launcher->currentBullets, 3);
  EXPECT_NEAR(field.launcher->waitingTime, 4.2f, 1e-4f);
  EXPECT_NEAR(field.balls->ballSpeed, 4.1f, 1e-4f);
  EXPECT_EQ(WS::reachBlockTime, 1) << "blocks passed by the start do not count";
  EXPECT_EQ(Saving_StoringFile::ReturnValueInStored("ReachBlocksTime"), nullptr) << "in memory only";
  EXPECT_EQ(field.grid->CountTotalBricks(), field.generator->lastReport.bricks);

  // A cleared board raises the record to the block entered, and stores it.
  ClearAndAdvance();
  EXPECT_EQ(WS::reachBlockTime, 4);
  ASSERT_NE(Saving_StoringFile::ReturnValueInStored("ReachBlocksTime"), nullptr);
  EXPECT_EQ(Saving_StoringFile::ReturnValueInStored("ReachBlocksTime")->part.int_value, 4);

  // The hits mode's multi-level start takes its strength gains too.
  StartGame(false, false, 3);
  EXPECT_EQ(field.launcher->currentBullets, 5);
  EXPECT_EQ(field.balls->hits, 4);
  EXPECT_EQ(WS::reachBlockHits, 1);
}

TEST_F(BricksGeneratorTest, TargetsWithinAndPastTheTables) {
  // Short tables so the end comes soon: levels 0..2 from the table, then the last entry.
  field.generator->energyLevel = {{100, 0, 0}, {200, 0, 0}, {300, 4, 4}};
  field.generator->energyLevelHits = {{120, 0, 0}, {220, 0, 0}, {320, 3, 3}};
  struct Case {
    bool time;
    std::vector<float> targets;  // levels 0..5
  };
  const Case cases[] = {
      {true, {100, 200, 300, 300 + 400, 300 + 400 + 500, 300 + 400 + 500 + 600}},
      {false, {120, 220, 320, 320 + 1500, 320 + 2000, 320 + 2500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time ? "time" : "hits");
    field.generator->storingMaxMultiply = 1;  // as in the first game of a scene
    StartGame(c.time, false);
    for (std::size_t level = 0; level < c.targets.size(); ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      EXPECT_FLOAT_EQ(field.generator->lastReport.target, c.targets[level]);
      // The balance reaches the target; bricks left at 0 get 1, which may only raise the sum.
      EXPECT_GE(field.generator->lastReport.energy, static_cast<int>(c.targets[level]));
      for (GridObject* g : field.grid->GiveBricksThatHaveSomething()) EXPECT_GE(g->energy, 1);
      if (level + 1 < c.targets.size()) ClearAndAdvance();
    }
  }
  // The time mode's classic variant takes 900 off level 4's target.
  field.generator->energyLevel = ShippedContent().energyLevel;
  StartGame(true, true, 1);
  for (int i = 0; i < 4; ++i) ClearAndAdvance();
  EXPECT_EQ(field.generator->currentLevel, 4);
  EXPECT_FLOAT_EQ(field.generator->lastReport.target, std::max(1.f, static_cast<float>(ShippedContent().energyLevel[4].x - 900)));
}

// A level-4 target below the classic cut: the classic variant's level asks 1 (all bricks at 1), the
// block variant keeps the table's target.
TEST_F(BricksGeneratorTest, AClassicCutDeeperThanTheTargetLeavesATargetOfOne) {
  std::vector<Vector3Int> table = ShippedContent().energyLevel;
  table[4].x = 150;
  for (bool classic : {true, false}) {
    SCOPED_TRACE(classic ? "classic" : "block");
    field.generator->energyLevel = table;
    StartGame(true, classic, 1);
    for (int i = 0; i < 4; ++i) ClearAndAdvance();
    ASSERT_EQ(field.generator->currentLevel, 4);
    EXPECT_FLOAT_EQ(field.generator->lastReport.target, classic ? 1.f : 150.f);
    const std::vector<GridObject*> bricks = field.grid->GiveBricksThatHaveSomething();
    ASSERT_FALSE(bricks.empty());
    if (classic) {
      for (GridObject* g : bricks) EXPECT_EQ(g->energy, 1);
    } else {
      EXPECT_GE(field.generator->lastReport.energy, 150);
    }
  }
}

// Far past the tables the target is in the millions; the balance must still cost passes per brick,
// not per point of energy, from a start below the target (m 0 and 6) or above it (m 8 and 12).
TEST_F(BricksGeneratorTest, FarPastTheTablesTheBalanceCostsPassesPerBrickNotPerPoint) {
  for (int m : {0, 6, 8, 12}) {
    SCOPED_TRACE("multiplier " + std::to_string(m));
    RebuildField();
    field.generator->energyLevel = {{100, 0, 0}, {200, 0, 0}, {300, m, m}};
    StartGame(true, false);
    for (int level = 1; level < 3; ++level) ClearAndAdvance();
    field.generator->storingMaxEnergy = 2000000;  // as a game near level 230 has gathered
    ClearAndAdvance();
    const BricksGenerator::Report& r = field.generator->lastReport;
    ASSERT_EQ(r.level, 3);
    EXPECT_FLOAT_EQ(r.target, 2000000 + 400 + 300);
    EXPECT_FALSE(r.bounded);
    EXPECT_LE(r.balancePasses, 8 * r.cells) << "passes for " << r.cells << " bricks";
    EXPECT_EQ(r.energy, static_cast<int>(r.target));
    // From zero the first points may empty a brick or two, as within the tables; a weighted start is
    // far above the brick count, where no brick is emptied.
    if (m > 0) {
      EXPECT_EQ(r.bricks, r.cells);
    } else {
      EXPECT_GE(r.bricks, r.cells - 5);
    }
    for (GridObject* g : field.grid->GiveBricksThatHaveSomething()) EXPECT_GE(g->energy, 1);
  }
}

TEST_F(BricksGeneratorTest, EveryBoardLandsInRangeBalancedWithNoBrickAtZero) {
  for (std::uint32_t s : {1u, 2u, 3u, 4u, 5u}) {
    for (bool time : {true, false}) {
      SCOPED_TRACE("seed " + std::to_string(s) + (time ? " time" : " hits"));
      engine->random.Seed(s);
      field.grid->SetAllBricksEmpty();  // as the menu leaves it: a board in range would be kept
      StartGame(time, false);
      for (int level = 0; level < 6; ++level) {
        const BricksGenerator::Report& r = field.generator->lastReport;
        EXPECT_FALSE(r.bounded);
        // The level's own authored range (the last one holds for later levels).
        const std::vector<Vector2Int>& ranges = time ? ShippedContent().maxBricksTime : ShippedContent().maxBricksHits;
        const Vector2Int range = ranges[std::min<std::size_t>(static_cast<std::size_t>(level), ranges.size() - 1)];
        EXPECT_EQ(field.generator->maxBricks, range);
        EXPECT_GE(r.cells, range.x);
        EXPECT_LE(r.cells, range.y);
        EXPECT_GE(r.energy, static_cast<int>(r.target));
        EXPECT_LE(r.bricks, r.cells) << "the balance only ever removes bricks";
        for (GridObject* g : field.grid->GiveBricksThatHaveSomething()) {
          EXPECT_GE(g->energy, 1);
          EXPECT_EQ(g->scoreEnergy, g->energy) << "a brick is worth its energy at the end of generation";
        }
        // The danger ring is in place. The power bricks are the generator's alone: none in the time
        // mode; in the hits mode one gravity and one explosive brick (or a single explosive one when
        // both draws picked the same cell).
        EXPECT_EQ(std::count_if(field.grid->allBricks.begin(), field.grid->allBricks.end(), [](GridObject* g) { return g->isDanger; }), 12);
        EXPECT_EQ(CountType(2), time ? 0 : 1);
        EXPECT_LE(CountType(1), time ? 0 : 1);
        ClearAndAdvance();
      }
    }
  }
}

// Generation is a pure function of the seed and the content: these boards are pinned so that a change
// to how they are made is a deliberate one. On a mismatch the new figures are printed; update them
// only when the change of the boards is meant.
TEST_F(BricksGeneratorTest, BoardsOfASeedArePinned) {
  struct Pin {
    int level;
    int bricks, energy;
    std::uint32_t hash;  // FNV-1a of every cell's type and, for a full cell, energy, colour and shown number
  };
  struct Case {
    bool time;
    std::vector<Pin> pins;  // levels 0 and 5, the last of the table (29) and past it (30, 35)
  };
  const Case cases[] = {
      {true, {{0, 7, 7, 2819477058u}, {5, 38, 143, 3655089896u},
              {29, 28, 17380, 826598268u}, {30, 31, 17780, 3710709912u}, {35, 30, 21280, 1835210681u}}},
      {false, {{0, 3, 3, 3806929035u}, {5, 35, 350, 3247793681u},
              {29, 30, 94420, 982994184u}, {30, 40, 95920, 3516098489u}, {35, 28, 98420, 2613469255u}}},
  };
  auto fingerprint = [this] {
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
    };
    for (GridObject* g : field.grid->allBricks) {
      mix(static_cast<std::uint32_t>(g->brickType));
      if (!g->hasSomething) continue;
      mix(static_cast<std::uint32_t>(g->energy));
      const Color c = g->CurrentColor();
      for (float v : {c.r, c.g, c.b, c.a}) mix(static_cast<std::uint32_t>(std::lround(v * 1e5f)));
      mix(g->numberB && g->numberB->IsEnabled() ? static_cast<std::uint32_t>(std::stoi(g->numberB->text)) : 0u);
    }
    return h;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time ? "time" : "hits");
    RebuildField();
    engine->random.Seed(11);
    StartGame(c.time, false);
    std::string now;
    for (const Pin& want : c.pins) {
      while (field.generator->currentLevel < want.level) ClearAndAdvance();
      const Pin got{want.level, field.grid->CountTotalBricks(), field.grid->CountTotalEnergy(), fingerprint()};
      now += "{" + std::to_string(got.level) + ", " + std::to_string(got.bricks) + ", " + std::to_string(got.energy) +
             ", " + std::to_string(got.hash) + "u}, ";
      EXPECT_EQ(got.bricks, want.bricks) << "level " << want.level;
      EXPECT_EQ(got.energy, want.energy) << "level " << want.level;
      EXPECT_EQ(got.hash, want.hash) << "level " << want.level;
    }
    if (HasFailure()) ADD_FAILURE() << "boards now: " << now;
  }
}

TEST_F(BricksGeneratorTest, BadDataEndsEachLoopAtItsBoundAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(BricksGenerator&)> breakIt;
    const char* logged;
  };
  const Case cases[] = {
      {"pool that cannot cover the sectors",
       [](BricksGenerator& g) {
         g.source.blocks.resize(1);  // one single-sector block and nothing else
         g.sourceHidden.blocks.clear();
         g.sourceEmpty.blocks.clear();
         g.maxBricksTime = {{1, 1000}};
       },
       BricksGenerator::sectorsMessage},
      {"brick range out of reach", [](BricksGenerator& g) { g.maxBricksTime = {{150, 160}}; }, BricksGenerator::attemptsMessage},
      {"target below one", [](BricksGenerator& g) { g.energyLevel[0].x = -5; }, BricksGenerator::balanceMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RebuildField();
    c.breakIt(*field.generator);
    LogCapture log;
    StartGame(true, false);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(field.generator->lastReport.bounded);
    EXPECT_EQ(std::count_if(field.grid->allBricks.begin(), field.grid->allBricks.end(), [](GridObject* g) { return g->isDanger; }), 12)
        << "the level is kept as it stands and finished";
  }
}

// A target above the brick count removes a brick each time the running sum meets the count; on a
// board of two bricks that can remove them all. Such a level is built again, logged, until it keeps a
// brick, so the player never faces an empty board that nothing clears and nothing ends.
TEST_F(BricksGeneratorTest, ABoardTheBalanceEmptiedIsBuiltAgain) {
  int rebuilt = 0;
  for (std::uint32_t s = 1; s <= 12; ++s) {
    SCOPED_TRACE("seed " + std::to_string(s));
    RebuildField();
    BricksGenerator& g = *field.generator;
    // Only blocks on the first sector keep bricks, their first two (fewer: none), and a cover holds one
    // block there: every board in the range holds two bricks, and the balance to 3 points empties both
    // about every other time.
    for (SingleBlock& b : g.source.blocks) {
      const long full = std::count_if(b.bricks.begin(), b.bricks.end(), [](const BricksBlock& r) { return r.isFull; });
      int keep = b.positions.lup && full >= 2 ? 2 : 0;
      for (BricksBlock& r : b.bricks) {
        if (!r.isFull) continue;
        if (keep > 0) {
          --keep;
        } else {
          r = BricksBlock{};
        }
      }
    }
    g.sourceHidden.blocks.clear();
    g.maxBricksTime = {{2, 2}};
    g.energyLevel = {{3, 0, 0}};
    engine->random.Seed(s);
    LogCapture log;
    StartGame(true, false);
    const BricksGenerator::Report& r = g.lastReport;
    EXPECT_GT(field.grid->CountTotalBricks(), 0) << "the level kept a brick";
    EXPECT_LE(r.rebuilds, BricksGenerator::maxRebuilds);
    EXPECT_EQ(log.Contains(BricksGenerator::emptiedMessage), r.rebuilds > 0);
    if (r.rebuilds > 0) {
      EXPECT_TRUE(log.Contains(std::string(BricksGenerator::emptiedMessage) + "0)"));
    }
    rebuilt += r.rebuilds;
  }
  EXPECT_GT(rebuilt, 0) << "some seed must have emptied a board for this test to show the rebuild";
}

// Each mode's authored brick ranges set maxBricks when a level is built; the last one holds after.
TEST_F(BricksGeneratorTest, BrickRangesPerModeAndLevel) {
  BricksGenerator& g = *field.generator;
  g.maxBricksTime = {{8, 16}, {30, 50}};
  g.maxBricksHits = {{20, 36}};
  for (bool time : {true, false}) {
    SCOPED_TRACE(time ? "time" : "hits");
    StartGame(time, false);
    for (int level = 0; level < 3; ++level) {
      const Vector2Int want = time ? (level == 0 ? Vector2Int{8, 16} : Vector2Int{30, 50}) : Vector2Int{20, 36};
      EXPECT_EQ(g.maxBricks, want) << "level " << level;
      EXPECT_GE(g.lastReport.cells, want.x);
      EXPECT_LE(g.lastReport.cells, want.y);
      ClearAndAdvance();
    }
  }
}

TEST(BricksGeneratorRules, ColourIndexAndEnergyWeight) {
  std::vector<Color> table;
  for (int i = 0; i < 11; ++i) table.push_back({static_cast<float>(i) / 100.f, 0, 0, 1});
  struct Case {
    int level;
    int index;
  };
  // A table of 10 energies and 11 colours: level 10 reads its own, later ones step back by eight.
  const Case cases[] = {{0, 0}, {9, 9}, {10, 10}, {11, 3}, {18, 10}, {19, 3}, {27, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_FLOAT_EQ(BricksGenerator::LevelColor(table, c.level, 10).r, static_cast<float>(c.index) / 100.f);
  }
  struct Weight {
    int e;
    float p;
  };
  for (const Weight& w : {Weight{0, 1.0f}, Weight{7, 1.07f}, Weight{12, 1.12f}, Weight{99, 1.99f}, Weight{150, 1.15f}}) {
    EXPECT_FLOAT_EQ(BricksGenerator::EnergyWeight(w.e), w.p) << w.e;
  }
}

TEST_F(BricksGeneratorTest, NearestBrickTiesGoToTheEarlierCell) {
  StartGame(true, false);
  std::vector<Transform*> list = field.grid->GiveBricksThatHaveSomethingTransform();
  Transform* nearest = BricksGenerator::ReceiveNearest(list);
  ASSERT_NE(nearest, nullptr);
  for (Transform* t : list) {
    EXPECT_GE(t->Position().Magnitude(), nearest->Position().Magnitude());
    if (t->Position().Magnitude() == nearest->Position().Magnitude()) {
      EXPECT_GE(std::stoi(t->Owner().name), std::stoi(nearest->Owner().name));
    }
  }
  EXPECT_EQ(field.generator->ReceiveNearestBrick(), nearest->Position());
  EXPECT_EQ(BricksGenerator::ReceiveNearest({}), nullptr);
}

// The build waits while the level-cleared panel is open; a board gone by then is not built on.
TEST_F(BricksGeneratorTest, BoardDestroyedWhileTheBuildWaitsIsNotBuiltOn) {
  WS::crrentMode = true;
  WS::classicMode = false;
  field.generator->RestartStoredBlocks();
  field.generator->showClearPanel = true;
  bool built = false;
  field.generator->onGenerated = [&] { built = true; };
  LogCapture log;
  field.generator->InputBlock();
  engine->Destroy(field.grid->gameObject);
  for (int i = 0; i < 3; ++i) engine->Step();
  field.generator->showClearPanel = false;
  for (int i = 0; i < 5; ++i) engine->Step();
  EXPECT_FALSE(built);
  EXPECT_TRUE(log.Contains("LEVEL GENERATION: NO BOARD"));
}

}  // namespace
}  // namespace inward::test
