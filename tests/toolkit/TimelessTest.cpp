/*
 * Drives Timeless's slot timers with a headless engine whose frames last a fixed 0.25 s, so the
 * frame on which a timer ends can be worked out exactly. Each test needs a live Engine and an
 * emptied transcurredDurations, since the slots are static state that outlives an engine. After
 * SetUpDuration, time moves only through Step, and the slot is then polled once per frame.
 */
#include <gtest/gtest.h>

#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "toolkit/Timeless.h"

namespace inward {
namespace {

EngineOptions QuarterSecondFrames() {
  EngineOptions o;
  o.headlessFrameDelta = 0.25;
  return o;
}

TEST(TimelessTest, TimerFinishesOnTheFirstCallAfterItsDurationOfGameTime) {
  struct Case {
    float scale;
    int frameReaching2s;  // first frame whose game time is at least 2 s
  };
  // Game time per frame is 0.25 x scale, so 2 s takes 8 frames at scale 1, 16 at 0.5 and 4 at 2.
  for (const Case& c : {Case{1, 8}, Case{0.5f, 16}, Case{2, 4}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.scale));
    Engine engine(QuarterSecondFrames());
    engine.time.timeScale = c.scale;
    Timeless::transcurredDurations = {};
    Timeless::SetUpDuration(2, 2.f);
    int firstTrue = -1;
    // The cap of 40 ends the loop if the timer never finishes; firstTrue then stays -1 and the
    // last check fails.
    for (int frame = 1; frame <= 40 && firstTrue < 0; ++frame) {
      engine.Step();
      const bool done = Timeless::DurationFrame(2);
      if (frame == c.frameReaching2s) {
        EXPECT_FALSE(done) << "the call that measures 2 s still reports the previous state";
        EXPECT_GE(Timeless::transcurredDurations[2]->progress, 1.f);
      }
      if (done) firstTrue = frame;
    }
    EXPECT_EQ(firstTrue, c.frameReaching2s + 1);
  }
}

TEST(TimelessTest, FinishNowAndTheSpeedModeAndBadSlots) {
  Engine engine(QuarterSecondFrames());
  Timeless::transcurredDurations = {};
  Timeless::SetUpDuration(0, 10.f);
  EXPECT_FALSE(Timeless::DurationFrame(0));
  Timeless::FinishNow(0);
  EXPECT_TRUE(Timeless::DurationFrame(0));

  Timeless::SetUpDuration(1, 1.f);
  // With no DurationFrame call first, progress stays 0, so each call adds 0 x 0.25 to elapsed.
  for (int i = 0; i < 20; ++i) {
    engine.Step();
    ASSERT_FALSE(Timeless::ProgressIsSpeed(1)) << "progress 0 never moves";
  }
  EXPECT_EQ(Timeless::transcurredDurations[1]->elapsed, 0.f);

  Timeless::SetUpDuration(1, 1.f);
  engine.Step();
  // This call gives the slot a non-zero progress, which the speed mode needs in order to move: the
  // next call adds 0.25 x 0.25, taking elapsed to 0.3125.
  EXPECT_FALSE(Timeless::DurationFrame(1));  // elapsed 0.25, progress 0.25
  engine.Step();
  EXPECT_FALSE(Timeless::ProgressIsSpeed(1));
  EXPECT_FLOAT_EQ(Timeless::transcurredDurations[1]->elapsed, 0.25f + 0.25f * 0.25f) << "elapsed += progress x delta";
  int frames = 0;
  while (!Timeless::ProgressIsSpeed(1) && frames < 100) {
    engine.Step();
    ++frames;
  }
  EXPECT_LT(frames, 100);

  LogCapture log;
  EXPECT_TRUE(Timeless::DurationFrame(9));
  EXPECT_TRUE(log.Contains("TIMER 9 DOES NOT EXIST"));
  EXPECT_TRUE(Timeless::DurationFrame(4)) << "a slot never set up has duration 0: finished";
  Timeless::transcurredDurations = {};
}

}  // namespace
}  // namespace inward
