// What a ball's contact with a brick does, by the state of the contact: the brick's energy, the
// ball's hits, the sound mute window, the last brick, the explosive brick's single score, and the
// gravity power's timeline over turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "platform/physics/PolygonCollider2D.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"

namespace inward::test {
namespace {

// Each test lays out a small board, launches balls and then calls MainCollision itself with a
// chosen ball and cell, so the result does not hang on where a ball happens to fly.
class ContactTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    WS::_BulletsColor = WS::_ShooterColor = Color::White();
    BuildField();
    StartGame(false, false);  // the Hits mode
    balls = field.balls;
    balls->hits = 10;
  }

  // The board holds exactly these bricks: cell index -> (type, energy).
  struct Brick {
    int index, type, energy;
  };
  // The table has one entry per cell of the grid, and cells not listed stay as default entries.
  // Energy and score are written after the blocks are generated, so the tests work with exactly
  // the given numbers.
  void Board(const std::vector<Brick>& bricks) {
    std::vector<BricksBlock> t(field.grid->allBricks.size());
    for (const Brick& b : bricks) {
      BricksBlock& r = t[static_cast<std::size_t>(b.index)];
      r.powerUpValue = b.type;
      r.isFull = true;
      r.health = b.energy;
    }
    field.grid->SetAllBricksEmpty();
    field.grid->GenBlocksInstant(t);
    for (const Brick& b : bricks) {
      GridObject* g = Cell(b.index);
      g->energy = b.energy;
      // The score differs from cell to cell, so a total tells which bricks were counted: cell 7
      // gives 17, cell 8 gives 18.
      g->scoreEnergy = 10 + b.index;
      g->SetText();
    }
  }
  // Index of the cell whose centre is closest to the point. On a tie the lower index wins, because
  // only a strictly smaller distance replaces the best so far.
  int Near(float x, float y) const {
    const auto& cells = ShippedContent().cells;
    int best = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (Vector2::Distance(cells[i].position, {x, y}) < Vector2::Distance(cells[static_cast<std::size_t>(best)].position, {x, y})) {
        best = static_cast<int>(i);
      }
    }
    return best;
  }
  LinealCustomRigidBody* Ball() {
    balls->LaunchBall({0, 1, 0});
    return balls->ballsThatAreMoving.back();
  }

  NewBulletsController* balls = nullptr;
};

TEST_F(ContactTest, HitsAndTheMuteWindowByTheStateOfTheContact) {
  const int a = Near(0, 3), b = Near(-1.5f, -3), c = Near(1.5f, -3);
  // A hit is spared only when the brick breaks and the sound is not muted; the other three
  // combinations cost one.
  const struct {
    const char* name;
    int energy;
    bool muted;
    int hitsLost;
    bool broken;
  } cases[] = {
      {"a brick that stands: the hit sound, a hit", 3, false, 1, false},
      {"a brick that stands in the mute window: a hit", 3, true, 1, false},
      {"a brick that breaks with others left: the break sound, no hit", 1, false, 0, true},
      {"a brick that breaks in the mute window: a hit", 1, true, 1, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The two bricks of energy 5 keep the board from emptying, so the rule for the last brick
    // stays out of these cases.
    Board({{a, 0, k.energy}, {b, 0, 5}, {c, 0, 5}});
    LinealCustomRigidBody* ball = Ball();
    Ball();  // a second ball in flight keeps the last-ball rule out of it
    const int before = ball->health;
    balls->dontPlay = k.muted;
    balls->MainCollision(ball, Cell(a)->Collider());
    EXPECT_EQ(before - ball->health, k.hitsLost);
    EXPECT_EQ(Cell(a)->hasSomething, !k.broken);
    EXPECT_TRUE(balls->dontPlay) << "a sound that plays opens the mute window; a muted one keeps it";
    // Clears both balls before the next case; the mute window is closed by hand, since the contact
    // leaves it open.
    balls->StartRoutine(balls->RemoveAllBalls(0));
    for (int i = 0; i < 20; ++i) engine->Step();
    balls->dontPlay = false;
  }
}

TEST_F(ContactTest, TheLastBrickSlowsFadesAndRetiresTheBallsAndCostsAHit) {
  const int a = Near(0, 3);
  Board({{a, 0, 1}});
  LinealCustomRigidBody* ball = Ball();
  Ball();
  balls->MainCollision(ball, Cell(a)->Collider());
  EXPECT_EQ(ball->health, 998) << "999 hits for every ball, then the contact's own";
  EXPECT_FLOAT_EQ(ball->speed, balls->ballSpeed * 0.75f);
  EXPECT_TRUE(balls->buildingNewBlock);
  EXPECT_EQ(field.launcher->wLaunch, 999);
  EXPECT_FLOAT_EQ(field.launcher->wTime, 1.1f);
  for (int i = 0; i < 120; ++i) engine->Step();
  EXPECT_TRUE(balls->ballsThatAreMoving.empty()) << "retired one per quarter interval";
}

TEST_F(ContactTest, AnExplosiveBrickScoresOnceAndItsBlastBreaksItsNeighbours) {
  const int x = Near(0, 3);
  const Vector2 at = ShippedContent().cells[static_cast<std::size_t>(x)].position;
  // The neighbour is looked up by position, 0.48 to the right of the explosive cell. Its energy of
  // 3 is below the blast's 12, while the far brick has 50 and also keeps the board from emptying.
  const int n = Near(at.x + 0.48f, at.y), far = Near(-1.5f, -3);
  Board({{x, 2, 1}, {n, 0, 3}, {far, 0, 50}});
  field.hud->scoreTemp = "0";
  LinealCustomRigidBody* ball = Ball();
  Ball();
  balls->MainCollision(ball, Cell(x)->Collider());
  EXPECT_FALSE(Cell(x)->hasSomething);
  EXPECT_FALSE(Cell(n)->hasSomething) << "the blast takes 12 off the next cell";
  EXPECT_TRUE(Cell(far)->hasSomething);
  // Adding 10000 and dropping the first digit pads the sum to four digits: cells 30 and 31 give 40
  // + 41 = 81, so 10081 becomes "0081". A brick scored twice would change the sum.
  EXPECT_EQ(field.hud->scoreTemp, std::to_string(10000 + (10 + x) + (10 + n)).substr(1))
      << "the explosive brick and its neighbour, each once";
}

TEST_F(ContactTest, GravityTimelineChargesDuringATurnCountsDownAtItsEndAndBendsTheNext) {
  // The outcome depends on the counter the brick meets, not just on the number of bricks: one
  // brick leads from 0 to 1 and from 2 to 2, but from 1 to 0.
  const struct {
    int before, bricks, after, bentTurns;
  } cases[] = {{0, 1, 1, 1}, {0, 2, 2, 2}, {1, 1, 0, 0}, {2, 1, 2, 2}, {0, 0, 0, 0}};
  const int g = Near(0, 3), keep = Near(-1.5f, -3);
  for (const auto& k : cases) {
    SCOPED_TRACE("counter " + std::to_string(k.before) + ", " + std::to_string(k.bricks) + " gravity bricks");
    balls->gravityPower = k.before;
    // Gravity bricks are hit one at a time, each on a fresh board with its balls removed
    // afterwards, all within the same turn as far as the counter goes.
    for (int i = 0; i < k.bricks; ++i) {
      Board({{g, 1, 1}, {keep, 0, 50}});
      LinealCustomRigidBody* ball = Ball();
      Ball();
      balls->MainCollision(ball, Cell(g)->Collider());
      balls->StartRoutine(balls->RemoveAllBalls(0));
      for (int s = 0; s < 5; ++s) engine->Step();
    }
    balls->lockCoroutine = true;
    balls->RunWhenBallsEmpty();  // the end of the turn counts down
    EXPECT_EQ(balls->gravityPower, k.after);
    int bent = 0;
    // Plays four turns, more than the two that any case expects, so a bend that lasted too long
    // would show. With the counter at 2, turns one and two are bent (2 to 1, 1 to 0) and the last
    // two are straight.
    for (int turn = 0; turn < 4; ++turn) {
      balls->GravityActivation();  // the next turn made ready
      if (balls->allBallsHidden[0]->movementkind == 1) ++bent;
      if (balls->gravityPower > 0) --balls->gravityPower;  // that turn's end
    }
    EXPECT_EQ(bent, k.bentTurns);
    // The flag is up only while these steps run; it, the lock and the counter are then put back so
    // that the next case starts clean.
    field.generator->stopProcess = true;
    for (int s = 0; s < 120; ++s) engine->Step();
    field.generator->stopProcess = false;
    balls->lockCoroutine = false;
    balls->gravityPower = 0;
  }
}

}  // namespace
}  // namespace inward::test
