// The aim guide of the shipped field ends at the inside of the walls whichever way the player aims:
// it used to be one fixed length and ran on through the walls to the edge of the picture.
#include <gtest/gtest.h>

#include <cmath>

#include "field/FieldTestSupport.h"
#include "platform/core/Transform.h"
#include "shooting/NewCenterThrow.h"

namespace inward::test {
namespace {

class AimGuideTest : public FieldTest {};

TEST_F(AimGuideTest, TheGuideStopsAtTheWallsAtEveryAngle) {
  BuildField();
  NewCenterThrow& launcher = *field.launcher;
  ASSERT_NE(launcher.guide, nullptr);
  const Rect inside = launcher.guideBounds;
  ASSERT_GT(inside.width, 0) << "the walls' inside is known";
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const float r = static_cast<float>(degrees) / 57.29578f;
    const Vector2 d{std::cos(r), std::sin(r)};
    launcher.direction = {d.x * 3, d.y * 3, 0};
    engine->Step();
    const float length = launcher.guide->LocalScale().y * launcher.guideLength;
    const Vector3 at = launcher.transform->Position();
    const Vector2 end{at.x + d.x * (launcher.guideStart + length), at.y + d.y * (launcher.guideStart + length)};
    EXPECT_TRUE(end.x >= inside.x - 1e-3f && end.x <= inside.x + inside.width + 1e-3f && end.y >= inside.y - 1e-3f &&
                end.y <= inside.y + inside.height + 1e-3f)
        << degrees << " degrees: the guide ends at (" << end.x << ", " << end.y << "), beyond the walls";
    const float gap = std::min({end.x - inside.x, inside.x + inside.width - end.x, end.y - inside.y, inside.y + inside.height - end.y});
    EXPECT_LT(gap, 0.01f) << degrees << " degrees: the guide stops short of the wall";
  }
}

TEST_F(AimGuideTest, ReachIsTheNearestWallAlongTheAim) {
  const Rect box{-2, -3, 4, 6};
  EXPECT_FLOAT_EQ(NewCenterThrow::GuideReach({0, 0}, {1, 0}, box, 100), 2);
  EXPECT_FLOAT_EQ(NewCenterThrow::GuideReach({0, 0}, {0, -1}, box, 100), 3);
  EXPECT_NEAR(NewCenterThrow::GuideReach({0, 0}, {0.6f, 0.8f}, box, 100), 2 / 0.6f, 1e-4f);  // the side wall first
  EXPECT_FLOAT_EQ(NewCenterThrow::GuideReach({5, 0}, {1, 0}, box, 100), 0) << "from outside: nothing to draw";
  EXPECT_FLOAT_EQ(NewCenterThrow::GuideReach({0, 0}, {1, 0}, Rect{}, 7), 7) << "no walls: the full length";
}

}  // namespace
}  // namespace inward::test
