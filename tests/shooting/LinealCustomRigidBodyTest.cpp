/*
 * Checks the ball's own movement code without a field: looking ahead along the direction, getting
 * unstuck from a wedge, bending towards gravity, and filtering colliders. One ball is created at a
 * known place, and the tests set its public fields and call its methods directly, so no collision
 * is needed. The bend strength is static and shared by all balls, so a test that relies on it sets
 * it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "shooting/LinealCustomRigidBody.h"

namespace inward {
namespace {

struct BallFixture : ::testing::Test {
  Engine engine{EngineOptions{true, 1.0 / 60, 77u}};
  LinealCustomRigidBody* body = nullptr;

  void SetUp() override {
    engine.Instantiate([&](GameObject& root) {
      // The depth of 5 given below is not zero, so a look-ahead that lost it would be noticed.
      root.AddComponent<SpriteRenderer>();
      body = root.AddComponent<LinealCustomRigidBody>();
    }, Vector3{1, 2, 5});
    engine.Step();
  }
};

TEST_F(BallFixture, MovementLooksAheadWithoutMovingAndKeepsDepth) {
  body->ballDir = {0, 1};
  body->speed = 3;
  const Vector3 one = body->Movement(1), two = body->Movement(2);
  // Each unit of the argument looks speed / 30 ahead: 3 / 30 is 0.1, and two units give 0.2.
  EXPECT_NEAR(one.y, 2 + 0.1f, 1e-6);
  EXPECT_NEAR(two.y, 2 + 0.2f, 1e-6);
  EXPECT_FLOAT_EQ(one.z, 5);
  EXPECT_EQ(body->transform->Position(), (Vector3{1, 2, 5}));
  body->speed = 0;
  EXPECT_EQ(body->Movement(2), (Vector3{1, 2, 5}));
}

TEST_F(BallFixture, UnwedgingWalksTheTableNormalisedReversesAtFifteenAndWraps) {
  const Vector2 input{0.6f, 0.8f};
  body->fixFlip = 0;
  // Every call moves fixFlip on by one entry, and after 24 calls it is back at 0. Entry 15 returns
  // the input reversed; the others ignore the input and return the table's vector at unit length.
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Vector2 out = body->FlipNormals(input);
    EXPECT_NEAR(out.Magnitude(), 1, 1e-5);
    const Vector2 expected = i == 15 ? Vector2{-0.6f, -0.8f} : LinealCustomRigidBody::unwedging[i].Normalized();
    EXPECT_NEAR(out.x, expected.x, 1e-6);
    EXPECT_NEAR(out.y, expected.y, 1e-6);
  }
  EXPECT_EQ(body->fixFlip, 0);
  const Vector2 first = body->FlipNormals(input);
  EXPECT_NEAR(first.x, std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(first.y, -std::sqrt(0.5f), 1e-6);
}

TEST_F(BallFixture, StraightTravelNeverBendsAndBentTravelPullsTowardsGravity) {
  body->ballDir = {1, 0};
  body->gravity = {0, 1};
  // Gravity is set but the travel is straight, so the direction must stay exactly the same, not
  // just close.
  for (int i = 0; i < 50; ++i) body->Movement(1);
  EXPECT_EQ(body->ballDir, (Vector2{1, 0}));

  body->movementkind = 1;
  body->changeDirection = 8;
  LinealCustomRigidBody::curveIntensity = 1;
  // The tip has about 1.41 to go from (1, 0) to (0, 1), at least 12 bends of 1/8; 200 calls leave
  // plenty and also show that it stays there.
  for (int i = 0; i < 200; ++i) body->Movement(1);
  // Each bend moves the tip by at most 1/8 and stops at the target.
  EXPECT_NEAR(body->ballDir.x, 0, 1e-6);
  EXPECT_NEAR(body->ballDir.y, 1, 1e-6);
}

TEST_F(BallFixture, RestartVelocityOnlyInBentTravelAndSharesCurveIntensity) {
  body->ballDir = {1, 0};
  body->RestartVelocity();
  EXPECT_EQ(body->ballDir, (Vector2{1, 0}));
  body->movementkind = 1;
  body->RestartVelocity();
  EXPECT_NEAR(body->ballDir.Magnitude(), 1, 1e-5);
  EXPECT_EQ(body->ballDir, body->gravity);
  // These values are drawn anew on each restart, so only their ranges can be checked.
  EXPECT_GE(body->changeDirection, 25);
  EXPECT_LE(body->changeDirection, 45);
  EXPECT_GE(LinealCustomRigidBody::curveIntensity, 1.2f);
  EXPECT_LE(LinealCustomRigidBody::curveIntensity, 3.f);
}

TEST_F(BallFixture, IgnoreListsAndColour) {
  CircleCollider2D* own = nullptr;
  CircleCollider2D* wall = nullptr;
  CircleCollider2D* other = nullptr;
  engine.Instantiate([&](GameObject& root) {
    own = root.AddComponent<CircleCollider2D>();
    wall = root.CreateChild("wall")->AddComponent<CircleCollider2D>();
    other = root.CreateChild("other")->AddComponent<CircleCollider2D>();
  });
  body->ignoreColliders = {own};
  body->ignoreCollidersFast = {wall};
  // The result reads the other way round from the name: false for a collider on either list, true
  // for one on neither.
  EXPECT_FALSE(body->IgnoringColliders(own));
  EXPECT_FALSE(body->IgnoringColliders(wall));
  EXPECT_TRUE(body->IgnoringColliders(other));

  body->ChangeBallColor({0.5f, 0.25f, 1, 1});
  EXPECT_EQ(body->ren->color, (Color{0.5f, 0.25f, 1, 1}));
}

}  // namespace
}  // namespace inward
