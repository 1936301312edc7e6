// The ball step and the ball set's fixed-step walk, on small scenes of walls (no board): what a
// step reads and writes, when the contact handler runs, and how balls leave play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "state/WS.h"

namespace inward {
namespace {

struct BallSetFixture : ::testing::Test {
  Engine engine{EngineOptions{true, 1.0 / 60, 5u}};
  NewBulletsController* balls = nullptr;

  void SetUp() override {
    // The mode is static and some tests switch it to true, so it is put back to the hits mode
    // before each test.
    WS::crrentMode = false;
    GameObject* set = engine.ActiveScene().CreateObject("Balls");
    // The settings are filled in while the object is inactive, so the controller has them when it
    // starts. The step after activation lets the pool be made before a test looks at it.
    set->SetActive(false);
    balls = set->AddComponent<NewBulletsController>();
    balls->generatingBallsAmmount = 4;
    balls->radial = 0.1f;
    balls->hits = 10;
    balls->ballSpeed = 3;  // 0.1 world units per step
    balls->ballSample = [](GameObject& root) {
      root.name = "Ball";
      root.AddComponent<SpriteRenderer>();
      root.AddComponent<LinealCustomRigidBody>();
    };
    set->SetActive(true);
    engine.Step();
  }

  // The size is the full extent: a wall centred at x = 0.45 and 0.2 wide has its near face at
  // 0.35, which a ball of radius 0.1 touches with its centre at 0.25.
  GameObject* Wall(const std::string& name, Vector2 centre, Vector2 size) {
    GameObject* o = engine.ActiveScene().CreateObject(name);
    o->transform.SetPosition({centre.x, centre.y, 0});
    o->AddComponent<BoxCollider2D>(size);
    return o;
  }

  // Needs a free ball in the pool of four: a launch with none left adds nothing, and back() would
  // then return a ball already in flight. The position is set again after the launch so that the
  // ball starts exactly at the given point.
  LinealCustomRigidBody* Fly(Vector2 at, Vector2 dir) {
    balls->spawnPosition = {at.x, at.y, 0};
    balls->LaunchBall({dir.x, dir.y, 0});
    LinealCustomRigidBody* b = balls->ballsThatAreMoving.back();
    b->transform->SetPosition({at.x, at.y, 0});
    return b;
  }
};

TEST_F(BallSetFixture, PoolIsMadeOnceNamedParkedAndSmall) {
  ASSERT_EQ(balls->allBallsHidden.size(), 4u);
  EXPECT_EQ(balls->allBallsHidden[0]->gameObject->name, "001");
  EXPECT_EQ(balls->allBallsHidden[3]->gameObject->name, "004");
  EXPECT_EQ(balls->allBallsHidden[0]->gameObject->layer, 12);
  EXPECT_FALSE(balls->allBallsHidden[0]->gameObject->ActiveSelf());
  for (int i = 0; i < 5; ++i) balls->LaunchBall({0, 1, 0});
  EXPECT_EQ(balls->ballsThatAreMoving.size(), 4u) << "a launch with every ball in flight does nothing";
  EXPECT_EQ(balls->ballsThatAreMoving[0]->health, 10);
  EXPECT_FLOAT_EQ(balls->ballsThatAreMoving[0]->transform->Position().y, -0.25f);
}

TEST_F(BallSetFixture, HeadOnWallReversesTheBallWithoutMovingItInThatStep) {
  Wall("wall", {0.45f, 0}, {0.2f, 4});  // face at x = 0.35
  LinealCustomRigidBody* b = Fly({0, 0}, {1, 0});
  Fly({-3, 0}, {0, 1});  // a second ball in flight, so the last-ball rule stays out of it
  // From 0.2 a further step would put the ball's edge at 0.4, past the face at 0.35. That step
  // only turns it round and sets collWait; the next one moves it back to 0.1 and clears collWait.
  const float xs[] = {0.1f, 0.2f, 0.2f, 0.1f, 0.0f};
  const int waits[] = {0, 0, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    balls->Collisions(b);
    EXPECT_NEAR(b->transform->Position().x, xs[i], 1e-5);
    EXPECT_EQ(b->collWait, waits[i]);
  }
  EXPECT_NEAR(b->ballDir.x, -1, 1e-6);
  EXPECT_EQ(balls->Stats().contacts, 1);
  EXPECT_EQ(b->health, 9) << "a wall contact costs a hit";
}

TEST_F(BallSetFixture, CornerReflectsOnceThenWalksTheUnwedgingTableUntilFree) {
  Wall("right", {0.45f, 0}, {0.2f, 4});  // face x = 0.35
  Wall("top", {0, 0.45f}, {4, 0.2f});    // face y = 0.35
  // Each axis advances 0.1 / sqrt(2), about 0.071, so the first step would bring the edge to 0.371
  // and into both walls at once.
  LinealCustomRigidBody* b = Fly({0.2f, 0.2f}, {1, 1});
  balls->Collisions(b);  // fresh contact: reflected
  EXPECT_EQ(b->collWait, 1);
  balls->Collisions(b);  // wedged: entry 0
  EXPECT_EQ(b->collWait, 2);
  // fixFlip is the index of the table entry to try next, so it reads 1 once entry 0 has been
  // taken.
  EXPECT_EQ(b->fixFlip, 1);
  // The first wedged step still counts as a contact; the ones after it do not.
  EXPECT_EQ(balls->Stats().contacts, 2);
  balls->Collisions(b);  // entry 0 runs into the right wall: entry 1
  balls->Collisions(b);  // entry 1 into the top wall: entry 2
  balls->Collisions(b);  // entry 2 into the corner: entry 3
  EXPECT_EQ(b->fixFlip, 4);
  EXPECT_NEAR(b->transform->Position().x, 0.2f, 1e-6) << "no step that handles a contact moves the ball";
  balls->Collisions(b);  // entry 3 leads away: free
  EXPECT_EQ(b->collWait, 0);
  EXPECT_NEAR(b->transform->Position().x, 0.2f - 0.1f / std::sqrt(2.f), 1e-5);
  EXPECT_NEAR(b->transform->Position().y, 0.2f - 0.1f / std::sqrt(2.f), 1e-5);
  EXPECT_EQ(balls->Stats().contacts, 2) << "later wedged steps never call the contact handler";
}

TEST_F(BallSetFixture, SlowDownMovesOnEveryThirdStepAndSpeedZeroNeverMoves) {
  balls->waitFrame = 2;
  LinealCustomRigidBody* b = Fly({0, 0}, {0, 1});
  int moved = 0;
  float last = 0;
  for (int i = 0; i < 9; ++i) {
    balls->Collisions(b);
    const float y = b->transform->Position().y;
    if (y != last) ++moved;
    last = y;
  }
  // With waitFrame at 2, two steps pass without movement for each one that moves: nine steps give
  // three moves.
  EXPECT_EQ(moved, 3);
  // Cleared so that the speed of zero is the only thing holding the ball still.
  balls->waitFrame = 0;
  b->speed = 0;
  const Vector3 at = b->transform->Position();
  for (int i = 0; i < 5; ++i) balls->Collisions(b);
  EXPECT_EQ(b->transform->Position(), at);
}

TEST_F(BallSetFixture, IgnoredCollidersNeverReflectAndFastOnesOnlyUntilAFreeStep) {
  GameObject* wall = Wall("wall", {0.45f, 0}, {0.2f, 4});
  auto* coll = wall->GetComponent<BoxCollider2D>();
  // One step from the wall: without the ignore list the very first step would be a contact.
  LinealCustomRigidBody* b = Fly({0.2f, 0}, {1, 0});
  b->ignoreColliders = {coll};
  balls->Collisions(b);
  EXPECT_EQ(b->collWait, 0);
  EXPECT_NEAR(b->ballDir.x, 1, 1e-6);

  b->ignoreColliders.clear();
  b->transform->SetPosition({0.2f, 0, 0});
  b->ignoreCollidersFast = {coll};
  balls->Collisions(b);  // ignored, and the free step clears the list
  EXPECT_TRUE(b->ignoreCollidersFast.empty());
  // The free step carried the ball into the wall, so it is put back to meet the same wall with the
  // list now empty.
  b->transform->SetPosition({0.2f, 0, 0});
  balls->Collisions(b);
  EXPECT_EQ(b->collWait, 1);
}

TEST_F(BallSetFixture, OneRetirementPerFixedStepAndTheBallsAfterItWait) {
  Wall("wall", {0.45f, 0}, {0.2f, 4});
  LinealCustomRigidBody* a = Fly({-3, 2}, {0, -1});
  LinealCustomRigidBody* dying = Fly({0.2f, 0}, {1, 0});
  LinealCustomRigidBody* c = Fly({-3, -2}, {0, 1});
  LinealCustomRigidBody* d = Fly({-2, -2}, {0, 1});
  // One hit left, so the wall contact in the next step retires this ball. Balls are stepped in
  // launch order, with one before it and two after it.
  dying->health = 1;
  const float cy = c->transform->Position().y, dy = d->transform->Position().y;
  engine.Frame(0.02);  // one fixed step
  EXPECT_EQ(balls->ballsThatAreMoving.size(), 3u);
  EXPECT_FALSE(dying->gameObject->ActiveSelf());
  EXPECT_EQ(dying->transform->Position(), (Vector3{99, 99, 99}));
  EXPECT_NEAR(a->transform->Position().y, 2 - 0.1f, 1e-5);
  EXPECT_EQ(c->transform->Position().y, cy) << "stepping stops at the retired ball";
  EXPECT_EQ(d->transform->Position().y, dy);
  // The skipped balls lose just that one step and move again in the next.
  engine.Frame(0.02);
  EXPECT_NEAR(c->transform->Position().y, cy + 0.1f, 1e-5);
}

TEST_F(BallSetFixture, ABallCaughtInASlotNarrowerThanItselfLeavesAfterTheWholeTable) {
  WS::crrentMode = true;  // unlimited hits: only the catch can end it
  Wall("below", {0, -0.15f}, {4, 0.2f});  // faces at y = -0.05 and 0.05: a slot 0.1 high
  Wall("above", {0, 0.15f}, {4, 0.2f});
  LinealCustomRigidBody* b = Fly({0, 0}, {1, 0});
  Fly({-3, 3}, {0, 1});
  int steps = 0;
  // The limit of 200 only keeps a failing run from looping for ever; the real bound is checked
  // below.
  while (b->gameObject->ActiveSelf() && steps < 200) {
    engine.Frame(0.02);
    ++steps;
  }
  EXPECT_FALSE(b->gameObject->ActiveSelf()) << "the ball never left the slot";
  EXPECT_EQ(balls->Stats().caught, 1);
  EXPECT_LE(steps, 2 + 25 + 2) << "a fresh contact, the wedge, the whole table, then out";
}

TEST_F(BallSetFixture, LastBallInFlightKeepsAtMostTwoHitsInTheHitsMode) {
  Wall("wall", {0.45f, 0}, {0.2f, 4});
  LinealCustomRigidBody* b = Fly({0.2f, 0}, {1, 0});
  b->health = 9;
  balls->Collisions(b);
  EXPECT_EQ(b->health, 1) << "capped to two, then the contact's own hit";
  // Set before the launch, because a ball gets its hits when it is launched.
  WS::crrentMode = true;
  LinealCustomRigidBody* t = Fly({0.2f, 1}, {1, 0});
  EXPECT_EQ(t->health, -1) << "Time-mode balls have unlimited hits";
}

TEST_F(BallSetFixture, RemoveAllBallsTakesAtMostTheCountAtItsStart) {
  Fly({-3, 0}, {0, 1});
  Fly({-2, 0}, {0, 1});
  balls->showCleaningParticles = true;
  balls->StartRoutine(balls->RemoveAllBalls(0.1f));
  Fly({-1, 0}, {0, 1});  // launched after the count was taken
  // Long enough for the routine to take both counted balls and to show that it does not go on to
  // the third.
  for (int i = 0; i < 30; ++i) engine.Step();
  ASSERT_EQ(balls->ballsThatAreMoving.size(), 1u);
  EXPECT_EQ(balls->ballsThatAreMoving[0]->gameObject->name, "003");
  EXPECT_EQ(balls->allBallsHidden[0]->speed, 0);
}

TEST_F(BallSetFixture, GravityBendsEveryPoolBallAndOffStraightensThem) {
  balls->ActivateGravity(true);
  for (LinealCustomRigidBody* b : balls->allBallsHidden) {
    EXPECT_EQ(b->movementkind, 1);
    EXPECT_NEAR(b->gravity.Magnitude(), 1, 1e-5);
  }
  balls->gravityPower = 1;
  // Applies gravityPower as it stands, so the value has to be set before the call: above zero it
  // recolours the balls, at zero it returns them to straight flight.
  balls->GravityActivation();
  EXPECT_EQ(balls->allBallsHidden[2]->ren->color, (Color{0.41f, 0.25f, 0.41f, 0.5f}));
  balls->gravityPower = 0;
  balls->GravityActivation();
  EXPECT_EQ(balls->allBallsHidden[1]->movementkind, 0);
}

}  // namespace
}  // namespace inward
