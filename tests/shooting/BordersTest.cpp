// The border blockers in the game scene: which blocker moves after a turn, and the zones' bricks.
#include <gtest/gtest.h>

#include "field/FieldTestSupport.h"
#include "platform/physics/Collider2D.h"
#include "shooting/NewestBorderSystem.h"

namespace inward::test {
namespace {

class BordersTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    BuildField();
    borders = field.borders;
  }
  // Runs the after-turn detection to its end (two fixed steps and the decision).
  void Detect() {
    borders->StartRoutine(borders->BordersDetection());
    for (int i = 0; i < 6; ++i) engine->Frame(0.02);
  }
  bool ZonesOn() const {
    return borders->collidersDown[0]->IsEnabled() || borders->collidersUp[0]->IsEnabled();
  }
  float Y(bool up) const { return (up ? borders->blockerUp : borders->blockerDown)->LocalPosition().y; }

  NewestBorderSystem* borders = nullptr;
};

TEST_F(BordersTest, WithBricksInBothFirstZonesNothingMovesAndTheZonesGoOff) {
  StartGame(false, false);  // a fresh board reaches both ends
  borders->EnablingColliders(true);
  const bool down = borders->ColliderhasSomething(borders->collidersDown[0]);
  const bool up = borders->ColliderhasSomething(borders->collidersUp[0]);
  borders->EnablingColliders(false);
  if (!(down && up)) GTEST_SKIP() << "this seed's board leaves a zone free";
  Detect();
  EXPECT_EQ(borders->movedDown, 0);
  EXPECT_EQ(borders->movedUp, 0);
  EXPECT_FALSE(ZonesOn());
}

TEST_F(BordersTest, FromRestWithFreeZonesExactlyOneBlockerMovesAndStageTwoIsFinal) {
  field.grid->SetAllBricksEmpty();
  engine->Step();
  Detect();
  EXPECT_EQ(borders->movedDown + borders->movedUp, 1);
  EXPECT_FALSE(ZonesOn());
  // The less advanced side goes next, then each until both stand at stage 2.
  for (int i = 0; i < 5; ++i) Detect();
  EXPECT_EQ(borders->movedDown, 2);
  EXPECT_EQ(borders->movedUp, 2);
  EXPECT_NEAR(Y(true), borders->positionsY[2], 1e-5);
  EXPECT_NEAR(Y(false), -borders->positionsY[2], 1e-5);
  borders->ResetMovement();
  EXPECT_NEAR(Y(true), borders->positionsY[0], 1e-5);
  EXPECT_NEAR(Y(false), -borders->positionsY[0], 1e-5);
  EXPECT_EQ(borders->movedDown + borders->movedUp, 0);
}

TEST_F(BordersTest, TheOrderOfMovesFollowsTheStagePair) {
  field.grid->SetAllBricksEmpty();
  engine->Step();
  const struct {
    int down, up;
    int expectDown, expectUp;
  } cases[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {0, 2, 1, 2}, {2, 0, 2, 1}, {1, 2, 2, 2}, {2, 1, 2, 2}, {2, 2, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("from (" + std::to_string(c.down) + ", " + std::to_string(c.up) + ")");
    borders->movedDown = c.down;
    borders->movedUp = c.up;
    Detect();
    EXPECT_EQ(borders->movedDown, c.expectDown);
    EXPECT_EQ(borders->movedUp, c.expectUp);
  }
}

}  // namespace
}  // namespace inward::test
