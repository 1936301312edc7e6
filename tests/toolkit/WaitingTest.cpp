/*
 * Checks that Waiting::Freeze stops game time, counts its milliseconds in real time and restores
 * the scale, with or without a surviving owner. Freeze returns immediately, so the tests step the
 * engine by 0.125 s frames to reach the end of the wait.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "toolkit/Waiting.h"

namespace inward {
namespace {

struct Owner : Component {};

TEST(WaitingTest, FreezeHoldsTimeScaleZeroForRealMillisecondsThenResumesAndActs) {
  EngineOptions o;
  o.headlessFrameDelta = 0.125;
  Engine engine(o);
  int acted = 0;
  double actedAtGameTime = -1;
  // One step before freezing puts game time at 0.125, the value the action must still see.
  engine.Step();
  Waiting::Freeze(1000, [&] {
    ++acted;
    actedAtGameTime = engine.time.time;
    EXPECT_EQ(engine.time.timeScale, 1.f) << "time scale first, then the action";
  });
  EXPECT_EQ(engine.time.timeScale, 0.f) << "Freeze returns at once with time stopped";
  // Seven frames make 0.875 s, just short of the 1000 ms.
  for (int i = 0; i < 7; ++i) engine.Step();
  EXPECT_EQ(engine.time.timeScale, 0.f);
  EXPECT_EQ(acted, 0);
  engine.Step();  // 8 x 0.125 s of real time
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(engine.time.timeScale, 1.f);
  EXPECT_DOUBLE_EQ(actedAtGameTime, 0.125) << "no game time passed during the freeze";
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_EQ(acted, 1);
}

TEST(WaitingTest, FreezeGivesTimeBackEvenWhenTheOwnerIsGone) {
  EngineOptions o;
  o.headlessFrameDelta = 0.125;
  Engine engine(o);
  GameObject* panel = engine.ActiveScene().CreateObject("panel");
  bool acted = false;
  Waiting::Freeze(250, [&] { acted = true; }, panel->AddComponent<Owner>());
  engine.Destroy(panel);
  // 250 ms is two frames; four leave room to spare.
  for (int i = 0; i < 4; ++i) engine.Step();
  EXPECT_FALSE(acted);
  EXPECT_EQ(engine.time.timeScale, 1.f);
}

}  // namespace
}  // namespace inward
