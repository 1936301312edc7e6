#include <gtest/gtest.h>

#include "field/CloseItemChanger.h"
#include "FieldTestSupport.h"
#include "flow/GameOverPanel.h"
#include "flow/Corners.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"

namespace inward::test {
namespace {

class InwardStepTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    BuildField();
    field.grid->GenDanger(ShippedContent().dangerDefault.bricks);
  }

  // Puts bricks (energy = 10 + cell index % 7, so each brick is recognisable) on the given cells.
  void PlaceBricks(const std::vector<int>& indexes) {
    std::vector<BricksBlock> t(field.grid->allBricks.size());
    for (int i : indexes) {
      BricksBlock& b = t[static_cast<std::size_t>(i)];
      b.powerUpValue = 0;
      b.isFull = true;
      b.health = 10 + i % 7;
    }
    field.grid->GenBlocksInstant(t);
  }

  int IndexAt(float x, float y) const {
    const auto& cells = ShippedContent().cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (Vector2::Distance(cells[i].position, {x, y}) < 0.01f) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no cell at " << x << ", " << y;
    return 0;
  }

  int Index(const GridObject* g) const { return std::stoi(g->gameObject->name); }

  // Runs the inward step to its end; returns how many bricks had moved after each frame.
  std::vector<int> RunInwardStep(const std::vector<int>& watched) {
    std::vector<int> movedPerFrame;
    RoutineHandle h = field.generator->StartRoutine(field.generator->SuperSingleProcess());
    auto moved = [&] {
      int n = 0;
      for (int i : watched) n += Cell(i)->hasSomething && Cell(i)->energy == 10 + i % 7 ? 0 : 1;
      return n;
    };
    movedPerFrame.push_back(moved());
    for (int f = 0; f < 50 && h.IsRunning(); ++f) {
      engine->Step();
      movedPerFrame.push_back(moved());
    }
    EXPECT_FALSE(h.IsRunning());
    return movedPerFrame;
  }
};

TEST_F(InwardStepTest, BrickTakesItsFirstFreeLinkInOrder) {
  // A cell with two different inward links (the shipped board has none with three).
  GridObject* from = nullptr;
  for (GridObject* g : field.grid->allBricks) {
    if (g->coli->size == 2 && ShippedContent().cells[static_cast<std::size_t>(Index(g))].hex >= 5) {
      from = g;
      break;
    }
  }
  ASSERT_NE(from, nullptr);
  const int a = Index(from->coli->gridNeighbors[0].Get());
  const int b = Index(from->coli->gridNeighbors[1].Get());
  const int x = Index(from);
  struct Case {
    const char* name;
    std::vector<int> fullBefore;  // besides the moving brick
    int expectedAt;               // where the moving brick ends
  };
  const Case cases[] = {
      {"inward link free", {}, a},
      {"inward link full: side link", {a}, b},
      {"every link full: stays", {a, b}, x},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field.grid->SetAllBricksEmpty();
    field.grid->GenDanger(ShippedContent().dangerDefault.bricks);
    std::vector<int> all = c.fullBefore;
    all.push_back(x);
    PlaceBricks(all);
    Cell(x)->SetColor({0.2f, 0.6f, 0.9f, 1});
    Cell(x)->scoreEnergy = 77;
    from->coli->GridHexChange();
    GridObject* at = Cell(c.expectedAt);
    EXPECT_TRUE(at->hasSomething);
    EXPECT_EQ(at->energy, 10 + x % 7) << "the brick's energy travels with it";
    EXPECT_EQ(at->scoreEnergy, 77);
    EXPECT_EQ(at->CurrentColor(), (Color{0.2f, 0.6f, 0.9f, 1}));
    if (c.expectedAt != x) {
      EXPECT_FALSE(Cell(x)->hasSomething) << "the old cell is emptied";
    }
  }

  // A cell without links never moves (the centre cell).
  GridObject* centre = Cell(IndexAt(0, 0));
  EXPECT_EQ(centre->coli->size, 0);
}

TEST_F(InwardStepTest, NearestFirstOneBrickPerFrameNoneTwice) {
  // A radial line of four bricks right of the centre (cells 103, 104 behind 102) and one far away.
  const int c3 = IndexAt(1.44f, 0), c4 = IndexAt(1.92f, 0), c5 = IndexAt(2.4f, 0);
  const int far = IndexAt(0, 3.3255f);
  PlaceBricks({c4, c5, far});
  const std::vector<int> moved = RunInwardStep({c4, c5, far});
  // One brick per frame: the routine moves the first at once, then one at each end of frame.
  ASSERT_GE(moved.size(), 3u);
  EXPECT_EQ(moved[0], 1);
  EXPECT_EQ(moved[1], 2);
  EXPECT_EQ(moved[2], 3);
  // c4 went to c3, c5 into the cell c4 left in the same step; nobody moved twice.
  EXPECT_EQ(Cell(c3)->energy, 10 + c4 % 7);
  EXPECT_EQ(Cell(c4)->energy, 10 + c5 % 7);
  EXPECT_FALSE(Cell(c5)->hasSomething);
  EXPECT_TRUE(Cell(c3)->hasSomething);
  // c3 is next to the ring: the brick there turns dark red and the warning shows.
  EXPECT_EQ(Cell(c3)->CurrentColor(), (Color{0.45f, 0.1f, 0.1f, 1}));
  EXPECT_TRUE(field.generator->wait->gameObject->ActiveSelf());
  EXPECT_FLOAT_EQ(field.generator->wait->transform->LocalScale().x, 1.36f);
  EXPECT_EQ(field.generator->outerWalls[0]->color, (Color{0.09f, 0.03f, 0.03f, 1}));
  EXPECT_FALSE(field.gameOver->lockedGameOver);
}

TEST_F(InwardStepTest, BrickReachingTheRingEndsTheGameAndStopsTheStep) {
  const int near = IndexAt(1.44f, 0);  // next to the ring; its only link is the ring cell 101
  const int ring = IndexAt(0.96f, 0);
  const int far = IndexAt(2.4f, 0);
  PlaceBricks({near, far});
  field.launcher->isShooting = true;  // the turn that just ended, its latch closed
  field.balls->lockCoroutine = true;
  RunInwardStep({near, far});
  EXPECT_TRUE(field.gameOver->lockedGameOver);
  EXPECT_TRUE(field.generator->stopProcess);
  EXPECT_TRUE(Cell(ring)->isDanger) << "the danger cell stays one";
  EXPECT_EQ(Cell(ring)->CurrentColor(), (Color{0.55f, 0.05f, 0.05f, 1})) << "shown as a dark red brick";
  EXPECT_FALSE(Cell(near)->hasSomething);
  // The far brick never moved, and the next turn was not let in. Game over empties the board after
  // 1.3 s, so look before that.
  EXPECT_EQ(Cell(far)->energy, 10 + far % 7);
  for (int i = 0; i < 10; ++i) engine->Step();
  EXPECT_TRUE(field.launcher->isShooting);
}

TEST_F(InwardStepTest, WarningHidesAtTheNextStepAndOnlyShowsNextToTheRing) {
  const int nearRing = IndexAt(1.44f, 0);
  const int outer = IndexAt(2.4f, 0);
  PlaceBricks({outer});
  field.generator->wait->gameObject->SetActive(true);  // left from an earlier turn
  RunInwardStep({outer});
  EXPECT_FALSE(field.generator->wait->gameObject->ActiveSelf()) << "a brick two cells from the ring";
  EXPECT_EQ(field.generator->outerWalls[0]->color, (Color{0.06603771f, 0.06603771f, 0.06603771f, 1}));
  EXPECT_FALSE(Cell(nearRing)->hasSomething);
  // After the step the next turn becomes ready four fixed steps later.
  field.launcher->isShooting = true;  // a turn just ended: its latch is closed
  field.balls->lockCoroutine = true;
  RunInwardStep({});
  for (int i = 0; i < 10; ++i) engine->Step();
  EXPECT_FALSE(field.launcher->isShooting);
  EXPECT_FALSE(field.balls->lockCoroutine);
}

// Objects that go while the step waits between bricks: the step reads them again only through
// their handles, so nothing it touches afterwards is freed memory (the sanitizer build checks).
TEST_F(InwardStepTest, CellDestroyedDuringTheStepIsPassedOver) {
  const int c3 = IndexAt(1.44f, 0), c4 = IndexAt(1.92f, 0), c5 = IndexAt(2.4f, 0);
  const int far = IndexAt(0, 3.3255f);
  PlaceBricks({c4, c5, far});
  GridObject* into3 = Cell(c3);
  GridObject* into4 = Cell(c4);
  field.launcher->isShooting = true;  // a turn just ended: its latch is closed
  field.balls->lockCoroutine = true;
  RoutineHandle h = field.generator->StartRoutine(field.generator->SuperSingleProcess());
  // The far brick moves third, two frames on; its cell goes at the end of this frame.
  engine->Destroy(Cell(far)->gameObject);
  for (int f = 0; f < 20 && h.IsRunning(); ++f) engine->Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(into3->energy, 10 + c4 % 7);
  EXPECT_EQ(into4->energy, 10 + c5 % 7);
  for (int i = 0; i < 10; ++i) engine->Step();
  EXPECT_FALSE(field.launcher->isShooting) << "the next turn is let in as after any step";
}

TEST_F(InwardStepTest, BoardDestroyedDuringTheStepEndsIt) {
  PlaceBricks({IndexAt(1.92f, 0), IndexAt(2.4f, 0), IndexAt(0, 3.3255f)});
  field.launcher->isShooting = true;  // a turn just ended: its latch is closed
  field.balls->lockCoroutine = true;
  LogCapture log;
  RoutineHandle h = field.generator->StartRoutine(field.generator->SuperSingleProcess());
  EXPECT_FALSE(field.hud->pause->gameObject->ActiveSelf()) << "hidden while bricks move";
  engine->Destroy(field.grid->gameObject);
  for (int f = 0; f < 20 && h.IsRunning(); ++f) engine->Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("INWARD STEP: THE BOARD IS GONE"));
  EXPECT_TRUE(field.hud->pause->gameObject->ActiveSelf()) << "the pause button comes back";
  for (int i = 0; i < 10; ++i) engine->Step();
  EXPECT_TRUE(field.launcher->isShooting) << "no next turn without a board";
}

// A link to a cell that is gone reads as no link: the brick takes its next free one.
TEST_F(InwardStepTest, LinkToADestroyedCellIsPassedOver) {
  GridObject* from = nullptr;
  for (GridObject* g : field.grid->allBricks) {
    if (g->coli->size == 2 && ShippedContent().cells[static_cast<std::size_t>(Index(g))].hex >= 5) {
      from = g;
      break;
    }
  }
  ASSERT_NE(from, nullptr);
  GridObject* first = from->coli->gridNeighbors[0].Get();
  GridObject* second = from->coli->gridNeighbors[1].Get();
  const int x = Index(from);
  PlaceBricks({x});
  engine->Destroy(first->gameObject);
  engine->Step();
  from->coli->GridHexChange();
  EXPECT_FALSE(from->hasSomething);
  EXPECT_TRUE(second->hasSomething);
  EXPECT_EQ(second->energy, 10 + x % 7);
}

}  // namespace
}  // namespace inward::test
