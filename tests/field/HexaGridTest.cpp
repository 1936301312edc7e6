/*
 * Checks how a hexagonal cell grid lays itself out, takes in brick templates and empties again.
 * The layout tests build bare grids through `MakeGrid` or by hand and compare cell counts, names,
 * positions and rotation with values worked out from the grid's settings. The template and
 * emptying tests use the full field from `BuildField` instead, and address a cell by its index,
 * which is also its index in a template. Emptying is timed by the engine's fixed-step counter, so
 * frames have to be driven by the test itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/scenes/BoardBuilder.h"
#include "field/CloseItemChanger.h"
#include "FieldTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace inward::test {
namespace {

class HexaGridTest : public FieldTest {
protected:
  // A bare grid of the shipped cell template at `origin`.
  HexaGrid* MakeGrid(int x, int y, bool other, Vector3 origin = {}) {
    // The position, sizes, spacing and cell builder are all set before `Activate`, and `allBricks`
    // is read only after `RefreshAllBricks`. Spacing is in hundredths of a world unit: 50 and 40
    // put cells 0.5 apart in a row and rows 0.4 apart.
    GameObject* o = engine->ActiveScene().CreateObject("Grid");
    o->transform.SetPosition(origin);
    auto* grid = o->AddComponent<HexaGrid>();
    grid->gridAmmountX = x;
    grid->gridAmmountY = y;
    grid->other = other;
    grid->distanceX = 50;
    grid->distanceY = 40;
    grid->scale = 0.75f;
    grid->instance = [](GameObject& root) { BoardBuilder::BuildCell(root, ShippedContent()); };
    grid->Activate();
    grid->RefreshAllBricks();
    return grid;
  }
};

TEST_F(HexaGridTest, LayoutCountsNamesAndShortRows) {
  struct Case {
    int x, y;
    bool other;
    int cells;
    float firstX;  // x of cell 0 from the grid's position
  };
  // Full and short rows alternate, a short one holding one cell less; `other` makes the even rows
  // the short ones. For 11 by 19 with `other`, ten short rows of 10 and nine full rows of 11 give
  // 199.
  const Case cases[] = {
      {12, 6, false, 69, 0.f},   // the default board: 12 + 11 + 12 + 11 + 12 + 11
      {12, 6, true, 69, 0.25f},  // row 0 short and shifted by half a cell
      {11, 19, true, 199, 0.25f},
      {4, 0, false, 0, 0.f},     // no rows: no cells
      {1, 3, false, 2, 0.f},     // one wide: the short rows hold nothing
      {1, 3, true, 1, 0.f},      // ... and with `other` only row 1 has a cell
  };
  const Vector3 origin{1.f, -2.f, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y) + (c.other ? " other" : ""));
    HexaGrid* grid = MakeGrid(c.x, c.y, c.other, origin);
    ASSERT_EQ(static_cast<int>(grid->allBricks.size()), c.cells);
    int index = 0;
    int lastRow = -1;
    int inRow = 0;
    for (GridObject* g : grid->allBricks) {
      char name[16];
      std::snprintf(name, sizeof name, "%03d", index++);
      EXPECT_EQ(g->gameObject->name, name);
      EXPECT_EQ(g->gameObject->Parent(), grid->gameObject);
      const Vector3 p = g->transform->Position();
      // Rows go up by distanceY (rows without cells leave a gap), each from its first cell.
      const int row = static_cast<int>(std::lround((p.y - origin.y) / 0.4f));
      EXPECT_NEAR(p.y, origin.y + 0.4f * static_cast<float>(row), 1e-4f);
      EXPECT_GE(row, lastRow) << "creation order is row order";
      // `lastRow` starts at -1, so the first cell found always opens a row at 0, even when row 0
      // has no cells and the first one lies in row 1.
      inRow = row == lastRow ? inRow + 1 : 0;
      lastRow = row;
      const bool shortRow = (row + (c.other ? 1 : 0)) % 2 == 1;
      // In the 12 by 6 board without `other`, cell 13 is the second of short row 1: x is 1 + 0.25
      // + 0.5 = 1.75 and y is -2 + 0.4 = -1.6.
      EXPECT_NEAR(p.x, origin.x + (shortRow ? 0.25f : 0.f) + 0.5f * static_cast<float>(inRow), 1e-4f);
      EXPECT_FLOAT_EQ(g->transform->LocalScale().x, 0.75f);
    }
    // The grid without rows has no cell 0 to read.
    if (c.cells > 0) {
      EXPECT_NEAR(grid->allBricks[0]->transform->Position().x - origin.x, c.firstX, 1e-4f);
    }
  }
}

TEST_F(HexaGridTest, CellsKeepTheTemplatesRotation) {
  GameObject* o = engine->ActiveScene().CreateObject("Grid");
  auto* grid = o->AddComponent<HexaGrid>();
  grid->gridAmmountX = 3;
  grid->gridAmmountY = 2;
  grid->instance = [](GameObject& root) {
    BoardBuilder::BuildCell(root, ShippedContent());
    root.transform.SetRotation(30);  // a flat-top cell from the pointy-top shape
  };
  grid->Activate();
  grid->RefreshAllBricks();
  // Three wide and two high: a row of 3 and a short row of 2.
  ASSERT_EQ(grid->allBricks.size(), 5u);
  for (GridObject* g : grid->allBricks) {
    SCOPED_TRACE("cell " + g->gameObject->name);
    EXPECT_FLOAT_EQ(g->transform->Rotation(), 30.f);
    EXPECT_EQ(g->gameObject->Parent(), o);
  }
}

TEST_F(HexaGridTest, TemplatesSkipEntryZeroAndTheFirstTemplateWins) {
  BuildField();
  HexaGrid& grid = *field.grid;
  const std::size_t n = grid.allBricks.size();
  auto brick = [](int type, int health) {
    BricksBlock b;
    b.powerUpValue = type;
    b.isFull = true;
    b.health = health;
    return b;
  };
  // One entry per cell; those left at their defaults leave their cells empty.
  std::vector<BricksBlock> first(n), second(n), danger(n);
  first[0] = brick(0, 5);   // entry 0 is never applied
  first[40] = brick(0, 7);
  first[41] = brick(2, 9);
  second[40] = brick(1, 30);  // over a full cell: ignored
  second[42] = brick(0, 11);
  danger[40].powerUpValue = -2;  // over a full cell: ignored
  danger[40].dangerFinish = true;
  danger[43].powerUpValue = -2;
  danger[43].dangerFinish = true;

  // The order matters: cell 40 must already be full when the second template and the danger
  // template reach it.
  grid.GenBlocksInstant(first);
  grid.GenBlocksInstant(second);
  grid.GenDanger(danger);
  EXPECT_FALSE(Cell(0)->hasSomething);
  EXPECT_EQ(Cell(40)->brickType, 0);
  EXPECT_EQ(Cell(40)->energy, 7);
  EXPECT_EQ(Cell(41)->brickType, 2);
  EXPECT_EQ(Cell(42)->energy, 11);
  EXPECT_TRUE(Cell(43)->isDanger);
  EXPECT_EQ(grid.CountTotalBricks(), 3) << "danger cells are not bricks";
  // Had entry 0 been applied, its 5 would make this 32 instead of 27.
  EXPECT_EQ(grid.CountTotalEnergy(), 7 + 9 + 11);
  EXPECT_EQ(grid.GiveBricksThatHaveSomething(), (std::vector<GridObject*>{Cell(40), Cell(41), Cell(42)}));

  grid.GenBlocksInstant(std::vector<BricksBlock>{brick(0, 3)});  // a one-entry template changes nothing
  grid.GenBlocksInstant({});
  EXPECT_EQ(grid.CountTotalBricks(), 3);
  EXPECT_FALSE(Cell(0)->hasSomething);

  // A full cell's collider is on and it sits on the "Full" layer; empty and danger cells take no hits.
  EXPECT_TRUE(Cell(40)->Collider()->IsEnabled());
  EXPECT_FALSE(Cell(43)->Collider()->IsEnabled());
  EXPECT_FALSE(Cell(44)->Collider()->IsEnabled());
  EXPECT_EQ(Cell(40)->gameObject->layer, Layers::NameToLayer("Full"));
  EXPECT_EQ(Cell(44)->gameObject->layer, Layers::NameToLayer("Empty"));

  // The random full cell is always one of the three.
  for (int i = 0; i < 50; ++i) {
    GridObject* g = grid.GetRandomBrick();
    EXPECT_TRUE(g == Cell(40) || g == Cell(41) || g == Cell(42));
  }
  // Callers of `GetRandomBrick` have to expect null on an empty board.
  grid.SetAllBricksEmpty();
  EXPECT_EQ(grid.GetRandomBrick(), nullptr) << "no full cell: nothing to aim at";
}

TEST_F(HexaGridTest, AnimatedEmptyingPausesThenTakesOneBrickEveryTwoFixedSteps) {
  BuildField();
  HexaGrid& grid = *field.grid;
  std::vector<BricksBlock> t(grid.allBricks.size());
  for (int i : {60, 61, 62}) {
    t[static_cast<std::size_t>(i)].powerUpValue = 0;
    t[static_cast<std::size_t>(i)].isFull = true;
    t[static_cast<std::size_t>(i)].health = 4;
  }
  grid.GenBlocksInstant(t);
  // No frame runs before the count below, so the routine must do its work inside `StartRoutine`
  // itself.
  grid.StartRoutine(grid.SetAllBricksEmptyAnimation(false));
  EXPECT_EQ(grid.CountTotalBricks(), 0) << "without frameWait every brick goes at once";

  // The same template can be used again because the board is empty; full cells would ignore it.
  grid.GenBlocksInstant(t);
  grid.StartRoutine(grid.SetAllBricksEmptyAnimation(true));
  const std::uint64_t start = engine->time.fixedStepCount;
  std::vector<std::uint64_t> removedAt;
  int left = 3;
  // A frame of 0.01 s is half a fixed step, so no two steps fall into one frame and each removal
  // gets its exact step. Three bricks need about 69 steps, or 138 frames; the limit of 400 only
  // ends a routine that stalls.
  for (int frame = 0; frame < 400 && left > 0; ++frame) {
    engine->Frame(0.01);
    grid.RefreshAllBricks();
    const int now = grid.CountTotalBricks();
    // Adds one entry per missing brick, so two bricks lost in the same frame would record equal
    // steps and fail the spacing checks below.
    for (; left > now; --left) removedAt.push_back(engine->time.fixedStepCount - start);
  }
  ASSERT_EQ(removedAt.size(), 3u);
  // One step of leeway either way, as the routine may start partway through a fixed step.
  EXPECT_GE(removedAt[0], 64u) << "1.3 s of pause is 65 fixed steps";
  EXPECT_LE(removedAt[0], 66u);
  EXPECT_EQ(removedAt[1] - removedAt[0], 2u);
  EXPECT_EQ(removedAt[2] - removedAt[1], 2u);
  EXPECT_FALSE(Cell(60)->hasSomething) << "cell-index order";
}

}  // namespace
}  // namespace inward::test
