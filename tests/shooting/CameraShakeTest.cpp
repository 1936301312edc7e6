#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/ui/RectTransform.h"
#include "shooting/CameraShake.h"

namespace inward {
namespace {

// Notes, at every fixed step, how far the watched point is from where it started. Its FixedUpdate
// runs before the routines of the step, so it sees the place the previous step left.
class Watch : public Component {
public:
  std::function<Vector3()> where;
  Vector3 origin;
  std::vector<float> offsets;

protected:
  void FixedUpdate() override { offsets.push_back(Vector3::Distance(where(), origin)); }
};

class CameraShakeTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject* cam = engine.ActiveScene().CreateObject("Main Camera");
    cam->transform.SetPosition({1, 2, -10});
    shake = cam->AddComponent<CameraShake>();
    watch = engine.ActiveScene().CreateObject("Watch")->AddComponent<Watch>();
    watch->origin = {1, 2, -10};
    watch->where = [this] { return shake->transform->Position(); };
  }
  void FixedSteps(int n) {
    const std::uint64_t until = engine.time.fixedStepCount + static_cast<std::uint64_t>(n);
    while (engine.time.fixedStepCount < until) engine.Step();
  }

  Engine engine;
  CameraShake* shake = nullptr;
  Watch* watch = nullptr;
};

TEST_F(CameraShakeTest, TenStepsFromNineThreeHundredthsDownToNoneEachHeldTwoSteps) {
  shake->Shake(10, 1, 2);
  FixedSteps(24);
  ASSERT_GE(watch->offsets.size(), 24u);
  for (int step = 0; step < 20; ++step) {
    const int place = step / 2;  // 0..9: amplitudes 9/300 .. 0/300
    SCOPED_TRACE(step);
    EXPECT_NEAR(watch->offsets[static_cast<std::size_t>(step)], (9 - place) / 300.f, 1e-5f);
  }
  for (std::size_t step = 20; step < watch->offsets.size(); ++step) EXPECT_EQ(watch->offsets[step], 0) << "back in place";
  EXPECT_EQ(shake->transform->Position(), watch->origin);
}

TEST_F(CameraShakeTest, TheDefaultShakeIsOneLongStepTheOtherWay) {
  shake->Shake();  // power 10, powerReduce 500, frameWait 1
  const Vector3 moved = shake->transform->Position() - watch->origin;
  EXPECT_NEAR(moved.Magnitude(), 490.f / 300.f, 1e-4f) << "pow = 10/300 - 500/300, below zero at once";
  FixedSteps(1);
  EXPECT_EQ(shake->transform->Position(), watch->origin);
}

TEST_F(CameraShakeTest, ASecondShakeRestoresThePlaceTheFirstHadMovedTo) {
  shake->Shake(10, 1, 2);
  FixedSteps(3);
  const Vector3 displaced = shake->transform->Position();
  ASSERT_NE(displaced, watch->origin);
  shake->Shake();  // same settings: ten more places, counted from the displaced one
  FixedSteps(40);
  EXPECT_EQ(shake->transform->Position(), displaced) << "the second ends last and puts back what it found";
}

TEST_F(CameraShakeTest, AShakeThatCouldNeverEndIsRefused) {
  LogCapture log;
  shake->Shake(10, 0, 1);
  FixedSteps(3);
  EXPECT_TRUE(log.Contains("CAMERA SHAKE: POWER REDUCE MUST BE ABOVE 0"));
  EXPECT_EQ(shake->transform->Position(), watch->origin);
  // Without waits a shake runs its whole course within the call.
  shake->Shake(10, 0.5f, 0);
  EXPECT_EQ(shake->transform->Position(), watch->origin);
}

TEST_F(CameraShakeTest, ConfigurationOnlySetsAndTheUiShakeMovesTheRectangleByPowerOverAHundred) {
  shake->ConfigurationOnly(20, 2, 3);
  EXPECT_EQ(shake->transform->Position(), watch->origin) << "configuring does not shake";
  auto* rect = engine.ActiveScene().CreateObject("Panel")->AddComponent<RectTransform>();
  rect->anchoredPosition = {30, 40};
  watch->origin = {30, 40, 0};
  watch->where = [rect] { return Vector3{rect->anchoredPosition}; };
  watch->offsets.clear();
  const RoutineHandle h = shake->ShakeTargetUI(rect);
  FixedSteps(12);
  EXPECT_FALSE(h.IsRunning());
  // pow: 20/300 less 2/300 a step reaches 0 at the tenth; each step one fixed step long.
  ASSERT_GE(watch->offsets.size(), 12u);
  int displaced = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    if (watch->offsets[i] > 0) {
      ++displaced;
      EXPECT_NEAR(watch->offsets[i], 0.2f, 1e-4f);
    }
  }
  EXPECT_GE(displaced, 9) << "a draw of (0, 0) may leave one in place";
  EXPECT_EQ(watch->offsets[10], 0);
  EXPECT_EQ(rect->anchoredPosition, (Vector2{30, 40}));
}

}  // namespace
}  // namespace inward
