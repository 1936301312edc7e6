// The small behaviours that scene objects carry.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "shooting/ConstantMovement.h"
#include "shooting/DeleteOnStart.h"
#include "shooting/DestroySelfAfter.h"
#include "shooting/DoNotDestroyOnLoad.h"
#include "shooting/GoToSnap.h"
#include "shooting/InventoryInfoSpace.h"
#include "shooting/LookAtCamera.h"
#include "shooting/Movement_Trash.h"
#include "shooting/ParticleRanGen.h"
#include "shooting/SumValueAnimated.h"

namespace inward {
namespace {

// Gives the behaviours a scene with a tagged main camera at z -10 and a fixed view, so that being
// on screen and distance to the camera have known numbers. Tests attach a behaviour, set its
// fields and then step the engine, since most of these behaviours act at start or per frame.
class SceneBehavioursTest : public ::testing::Test {
protected:
  // A 540 x 960 view of 10 units' height: x within +-2.8125 and y within +-5 are on screen.
  void SetUp() override {
    Renderer::Current().SetOffscreenSize(540, 960);
    GameObject* cam = engine.ActiveScene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
  }
  GameObject* Sprite(Vector3 at, const char* name = "Sprite") {
    GameObject* o = engine.ActiveScene().CreateObject(name);
    o->transform.SetPosition(at);
    // Half the diagonal of this square is about 0.35, the reach by which a sprite still counts as
    // seen past the view's edge.
    o->AddComponent<SpriteRenderer>()->size = {0.5f, 0.5f};
    return o;
  }

  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(SceneBehavioursTest, ConstantMovementDriftsWhileSeenAndGoesOnceItHasLeft) {
  struct Case {
    const char* what;
    Vector3 start;
    int framesOnScreen;  // -1: never on screen
  };
  const Case cases[] = {
      // 0.25 units a frame to the left from x = 2: on screen (with its 0.35 reach) while x >= -3.17, i.e. for 21 frames.
      {"starts on screen, drifts off, is destroyed", {2, 0, 0}, 21},
      {"starts off screen: never moves, never destroyed", {4, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = Sprite(c.start);
    auto* m = o->AddComponent<ConstantMovement>();
    m->rend = o->GetComponent<SpriteRenderer>();
    m->movementA = {-25, 0, 0};  // per frame, in hundredths
    // Turns false once the object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> ref(o);
    // Forty frames leave room well past the 21 needed, and the loop ends as soon as the object has
    // gone.
    for (int frame = 1; frame <= 40 && ref; ++frame) {
      engine.Step();
      if (c.framesOnScreen < 0) {
        EXPECT_EQ(o->transform.Position(), c.start);
      } else if (frame == c.framesOnScreen) {
        // At frame 21 x is 2 - 21 * 0.25 = -3.25, just past the limit: the last move is made
        // because the sprite was still seen at -3.0 the frame before.
        EXPECT_NEAR(o->transform.Position().x, c.start.x - 0.25f * static_cast<float>(frame), 1e-4f);
      }
    }
    EXPECT_EQ(static_cast<bool>(ref), c.framesOnScreen < 0);
    // The off-screen sprite survives its case and has to be removed by hand; the step after it
    // lets the destruction happen before the next case.
    if (ref) engine.Destroy(o);
    engine.Step();
  }
}

TEST_F(SceneBehavioursTest, ConstantMovementDrawsItsSpeedBetweenTheTwoEnds) {
  GameObject* o = Sprite({0, 0, 0});
  auto* m = o->AddComponent<ConstantMovement>();
  m->rend = o->GetComponent<SpriteRenderer>();
  m->useRandom = true;
  m->movementA = {0, 10, 7};
  m->movementB = {-10, 20, 7};  // either end may be the larger
  engine.Step();
  // The ends are divided by 100 and drawn per axis: x falls in -0.1 to 0, y in 0.1 to 0.2, and z,
  // with equal ends, is exactly 0.07.
  EXPECT_LE(m->movementSpeed.x, 0);
  EXPECT_GE(m->movementSpeed.x, -0.1f);
  EXPECT_GE(m->movementSpeed.y, 0.1f);
  EXPECT_LE(m->movementSpeed.y, 0.2f);
  EXPECT_FLOAT_EQ(m->movementSpeed.z, 0.07f);
}

TEST_F(SceneBehavioursTest, SumValueAnimatedCountsUpEveryFixedStepAndLandsOnTheTarget) {
  auto* sum = engine.ActiveScene().CreateObject("Score")->AddComponent<SumValueAnimated>();
  std::vector<int> seen;
  // The callback runs after intActual has been changed, so the list records the value shown at
  // that step, overshoot included.
  sum->FunctionValueAnimatedInt(0, 10, 3, [&] { seen.push_back(sum->intActual); });
  while (engine.time.fixedStepCount < 8) engine.Step();
  // The loop runs to fixed step 8 although five callbacks are expected, so one coming after the
  // landing would show up as an extra entry.
  EXPECT_EQ(seen, (std::vector<int>{3, 6, 9, 12, 10})) << "the step past the target, then the target once more";
  EXPECT_FALSE(sum->IsEnabled());
  LogCapture log;
  seen.clear();
  sum->FunctionValueAnimatedInt(5, 50, 0, [&] { seen.push_back(sum->intActual); });
  // No step has run since the call: with speed 0 the target is set and reported inside the call
  // itself instead of counting for ever.
  EXPECT_EQ(seen, (std::vector<int>{50}));
  EXPECT_TRUE(log.Contains("SUM VALUE ANIMATED: SPEED 0 NEVER REACHES THE TARGET"));
}

TEST_F(SceneBehavioursTest, GoToSnapFindsTheNearestInThreeDimensions) {
  auto* snap = engine.ActiveScene().CreateObject("Snap")->AddComponent<GoToSnap>();
  Transform* nearInPlane = &Sprite({0.5f, 0, 3})->transform;  // 3.04 away
  Transform* nearInSpace = &Sprite({2, 0, 0})->transform;      // 2 away
  // Measured in x and y alone the first would win, 0.5 against 2; depth makes it 3.04. The null
  // entry between them has to be skipped, and an empty list gives null.
  EXPECT_EQ(snap->GetClosestEnemy({nearInPlane, nullptr, nearInSpace}), nearInSpace);
  EXPECT_EQ(snap->GetClosestEnemy({}), nullptr);
}

TEST_F(SceneBehavioursTest, DestroyAfterADurationOrAtOnce) {
  GameObject* later = engine.ActiveScene().CreateObject("Later");
  later->AddComponent<DestroySelfAfter>()->duration = 0.5f;
  Ref<GameObject> laterRef(later);
  Ref<GameObject> now(engine.ActiveScene().CreateObject("Now"));
  now->AddComponent<DeleteOnStart>();
  engine.Step();
  EXPECT_FALSE(now);
  // The frame above plus 0.45 s is still short of the 0.5 s duration; the further 0.1 s below goes
  // past it.
  engine.RunFor(0.45);
  EXPECT_TRUE(laterRef);
  engine.RunFor(0.1);
  EXPECT_FALSE(laterRef);
}

TEST_F(SceneBehavioursTest, DoNotDestroyOnLoadKeepsTheFirstAndDestroysTheCopiesLaterLoadsBring) {
  // Loading this scene creates a new object with code 5, so a repeated load brings a rival for the
  // one already kept.
  engine.scenes.RegisterScene(1, "game", [](Scene& s) { s.CreateObject("Music")->AddComponent<DoNotDestroyOnLoad>()->code = 5; });
  engine.scenes.LoadSceneNow(1);
  engine.Step();
  auto kept = engine.FindObjectsOfType<DoNotDestroyOnLoad>();
  ASSERT_EQ(kept.size(), 1u);
  // The kept object has swapped its code for -1 and remembers the 5 in startCode, while a freshly
  // loaded copy still carries 5 in code, so the two can be told apart.
  EXPECT_EQ(kept[0]->code, -1);
  EXPECT_EQ(kept[0]->startCode, 5);
  Ref<DoNotDestroyOnLoad> first(kept[0]);
  // Loading twice more shows that the survivor keeps winning after it has already met one copy.
  for (int load = 0; load < 2; ++load) {
    engine.scenes.LoadSceneNow(1);
    engine.Step();
    const auto now = engine.FindObjectsOfType<DoNotDestroyOnLoad>();
    ASSERT_EQ(now.size(), 1u) << "load " << load;
    // The count alone would also pass if the new copy had replaced the old one, so identity is
    // checked too.
    EXPECT_EQ(now[0], first.Get());
  }
}

TEST_F(SceneBehavioursTest, LookAtCameraScalesWithDistanceAndTurnsItsUpOntoTheDirection) {
  GameObject* o = Sprite({0, 0, 20});
  auto* look = o->AddComponent<LookAtCamera>();
  look->direction = {1, 0, 0};
  engine.Step();
  // The camera at z -10 is 30 units from the object at z 20, and the scale is that distance over
  // 60, here 0.5.
  EXPECT_NEAR(o->transform.LocalScale().x, 30.f / 60.f, 1e-5f);
  EXPECT_NEAR(o->transform.Up().x, 1, 1e-5f);
}

TEST_F(SceneBehavioursTest, MovementTrashPushesAlongZByScaledTime) {
  GameObject* o = engine.ActiveScene().CreateObject("Trash");
  o->AddComponent<Movement_Trash>();
  engine.RunFor(0.5);
  // Half a second at 35 units a second gives 17.5; the tolerance is the travel of one frame at 60
  // a second.
  EXPECT_NEAR(o->transform.Position().z, 35 * 0.5f, 35 / 60.f);
  EXPECT_EQ(o->transform.Position().x, 0);
}

TEST_F(SceneBehavioursTest, ParticleRanGenGivesAMaterialFromItsListAtEveryEnable) {
  auto owned = std::make_unique<GameObject>("Fx");
  auto* ps = owned->AddComponent<ParticleSystem>();
  auto* gen = owned->AddComponent<ParticleRanGen>();
  // Set while the object is detached, so the enable that comes with Adopt already has a list to
  // draw from.
  gen->mats = {{"red", {1, 0, 0, 1}}, {"blue", {0, 0, 1, 1}}};
  GameObject* o = engine.ActiveScene().Adopt(std::move(owned));
  bool red = false, blue = false;
  for (int i = 0; i < 32; ++i) {
    // Read before toggling, so the first pass sees the choice made on adoption. If both materials
    // are equally likely, 32 draws miss one of them about once in two billion runs.
    red |= ps->material.name == "red";
    blue |= ps->material.name == "blue";
    o->SetActive(false);
    o->SetActive(true);
  }
  EXPECT_TRUE(red && blue);
}

TEST_F(SceneBehavioursTest, InventoryInfoSpaceFillsItsTwoColumnsAtStart) {
  GameObject* o = engine.ActiveScene().CreateObject("Line");
  auto* info = o->AddComponent<InventoryInfoSpace>();
  info->textA = engine.ActiveScene().CreateObject("A", o)->AddComponent<UiText>();
  info->textB = engine.ActiveScene().CreateObject("B", o)->AddComponent<UiText>();
  // The values go in before the first step because start is when they are copied to the texts,
  // together with the alignment that pushes the columns to opposite sides.
  info->leftValues = "Balls";
  info->rightValues = "12";
  engine.Step();
  EXPECT_EQ(info->textA->text, "Balls");
  EXPECT_EQ(info->textA->alignment, TextAnchor::MiddleLeft);
  EXPECT_EQ(info->textB->text, "12");
  EXPECT_EQ(info->textB->alignment, TextAnchor::MiddleRight);
}

}  // namespace
}  // namespace inward
