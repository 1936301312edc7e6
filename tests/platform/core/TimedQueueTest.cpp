/*
 * Runs timed sequences of waits, calls, loops and tweens on a real engine and checks in which
 * frame each step fires and with what value. Tests queue named sequences on TimedQueue::Current(),
 * then advance the engine, whose frames move them along. Frames of 0.125 s, used in all but the
 * paced test, make times and progress exact, so results are compared with == where rounding would
 * otherwise get in the way. Names and handles are how a test reaches a sequence later to pause,
 * cancel or query it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedQueue.h"

namespace inward {
namespace {

// Frame deltas that are exact in binary, so step boundaries land on known frames.
EngineOptions EighthSecondFrames() {
  EngineOptions o;
  o.headlessFrameDelta = 0.125;
  return o;
}

struct Owner : Component {};

// Calls a function from Update, so sequences can be made inside a frame.
struct Starter : Component {
  std::function<void()> onFirstUpdate;
  void Update() override {
    // exchange empties the member before the call, so the function runs in the first Update only,
    // and the callable being run is no longer the one stored in the member.
    if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
  }
};

TEST(TimedQueueTest, StepsRunInOrderAndTimeCountsFromTheNextFrame) {
  Engine engine(EighthSecondFrames());
  std::vector<std::string> j;
  // The returned callback owns its copy of the text and reads the frame count when it runs, not
  // when it is queued, so each entry shows the frame in which the step fired.
  auto note = [&](std::string what) { return [&j, &engine, what] { j.push_back(what + "@" + std::to_string(engine.time.frameCount)); }; };
  auto* starter = engine.ActiveScene().CreateObject("s")->AddComponent<Starter>();
  starter->onFirstUpdate = [&] {
    TimedQueue& q = TimedQueue::Current();
    // Two frames of 0.125 s make up the 0.25 s wait, so a2 fires in frame 3, and the zero wait
    // lets a3 follow in that same frame.
    q.Sequence("a").Call(note("a1")).Wait(0.25f).Call(note("a2")).Wait(0).Call(note("a3"));
    q.Sequence("b").Wait(0.125f).Call(note("b1"));
  };
  for (int i = 0; i < 4; ++i) engine.Step();
  // Made in frame 1's Update: the zero-time call runs in frame 1, the waits count frames 2 on.
  EXPECT_EQ(j, (std::vector<std::string>{"a1@1", "b1@2", "a2@3", "a3@3"}));
  EXPECT_EQ(TimedQueue::Current().Count(), 0u);
}

TEST(TimedQueueTest, ResetByNameCancelsOnlyThatNameEvenFromItsOwnCallback) {
  Engine engine(EighthSecondFrames());
  TimedQueue& q = TimedQueue::Current();
  std::vector<std::string> j;
  q.Sequence("x").Wait(0.25f).Call([&] { j.push_back("x1"); });
  q.Sequence("x").Wait(0.5f).Call([&] { j.push_back("x2"); });
  q.Sequence("y").Wait(0.5f).Call([&] { j.push_back("y"); });
  // The callback cancels the sequence it is running in, so the second call must not follow even
  // though no wait separates them.
  q.Sequence("self").Call([&] { j.push_back("self1"); q.Reset("self"); }).Call([&] { j.push_back("self2"); });
  engine.Step();
  // Reset returns how many sequences it cancelled. Both entries named x are still waiting after
  // one frame, since the shorter wait needs two; a second Reset later finds none.
  EXPECT_EQ(q.Reset("x"), 2);
  EXPECT_FALSE(q.IsActive("x"));
  EXPECT_TRUE(q.IsActive("y"));
  for (int i = 0; i < 8; ++i) engine.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"self1", "y"}));
  EXPECT_EQ(q.Reset("x"), 0);
}

TEST(TimedQueueTest, GameClockStopsAtTimeScaleZeroRealClockRunsOnAndPauseHoldsBoth) {
  Engine engine(EighthSecondFrames());
  TimedQueue& q = TimedQueue::Current();
  double gameDone = -1, realDone = -1, pausedDone = -1;
  q.Sequence("game").Wait(1).Call([&] { gameDone = engine.time.unscaledTime; });
  q.Sequence("real", nullptr, TimedClock::Real).Wait(1).Call([&] { realDone = engine.time.unscaledTime; });
  q.Sequence("held", nullptr, TimedClock::Real).Wait(1).Call([&] { pausedDone = engine.time.unscaledTime; });
  engine.time.timeScale = 0;
  q.Pause("held");
  // Twelve frames: the real-clock sequence is done after eight of them at 1.0, while the other two
  // have not counted any time, so each still needs its full second from 1.5 on and ends at 2.5.
  engine.RunFor(1.5);
  EXPECT_EQ(realDone, 1.0);
  EXPECT_EQ(gameDone, -1) << "a game-time sequence must stand still at time scale 0";
  EXPECT_EQ(pausedDone, -1);
  engine.time.timeScale = 1;
  q.Resume("held");
  engine.RunFor(1.0);
  EXPECT_EQ(gameDone, 2.5);
  EXPECT_EQ(pausedDone, 2.5) << "paused time must not count";

  std::vector<std::string> j;
  // With no wait between the two calls they would normally run in one frame, so only the pause can
  // hold back the second.
  q.Sequence("self").Call([&] { j.push_back("pause"); q.Pause("self"); }).Call([&] { j.push_back("resumed"); });
  engine.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"pause"})) << "a pause from its own callback holds the next step";
  q.Resume("self");
  engine.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"pause", "resumed"}));
}

TEST(TimedQueueTest, LoopPassesReportProgressEachFrameAndEndOnExactlyOne) {
  Engine engine(EighthSecondFrames());
  TimedQueue& q = TimedQueue::Current();
  std::vector<float> t;
  std::vector<std::string> j;
  // The wait ends mid-frame: its leftover (0.0625 s) is the first pass's first advance.
  q.Sequence("loop")
      .Wait(0.1875f)
      .Loop(0.5f, [&](float p) { t.push_back(p); }, 2)
      .Call([&] { j.push_back("after@" + std::to_string(engine.time.frameCount)); });
  for (int i = 0; i < 12; ++i) engine.Step();
  // The first pass ends 0.0625 s into frame 6; that leftover opens the second pass in frame 7.
  EXPECT_EQ(t, (std::vector<float>{0.125f, 0.375f, 0.625f, 0.875f, 1.f, 0.375f, 0.625f, 0.875f, 1.f}));
  // Two passes of 0.5 s after 0.1875 s end at 1.1875 s, within frame 10: no drift.
  EXPECT_EQ(j, (std::vector<std::string>{"after@10"}));

  std::vector<float> tween;
  // Progress is 0.5 after the first frame, eased to 0.25, which gives 2 + 2 * 0.25 = 2.5; the
  // second frame ends at 4. The third step shows that nothing is reported after the end.
  q.Sequence("tween").Tween(2.f, 4.f, 0.25f, [](float k) { return k * k; }, [&](float v) { tween.push_back(v); });
  engine.Step();
  engine.Step();
  engine.Step();
  EXPECT_EQ(tween, (std::vector<float>{2.5f, 4.f})) << "eased, and the last value is exactly `to`";
}

TEST(TimedQueueTest, ForeverLoopsAndZeroTimeRepeatsRunOncePerFrame) {
  Engine engine(EighthSecondFrames());
  TimedQueue& q = TimedQueue::Current();
  int passes = 0, calls = 0, rounds = 0;
  // Each pass takes two frames of 0.125 s and reports exactly 1 at its end, so 20 frames count 10
  // passes.
  q.Sequence("forever").Loop(0.25f, [&](float p) { passes += p == 1.f; }, TimedSequence::forever);
  q.Sequence("spin").Call([&] { ++calls; }).Repeat();
  q.Sequence("three").Wait(0.125f).Call([&] { ++rounds; }).Repeat(3);
  for (int i = 0; i < 20; ++i) engine.Step();
  EXPECT_EQ(passes, 10);
  EXPECT_EQ(calls, 20) << "a round of calls only must not spin within a frame";
  EXPECT_EQ(rounds, 3);
  EXPECT_TRUE(q.IsActive("forever"));
  EXPECT_FALSE(q.IsActive("three"));
}

TEST(TimedQueueTest, PacedLoopPassesComeAfterTheAskedFixedSteps) {
  Engine engine;  // 1/60 s frames, 0.02 s fixed steps
  TimedQueue& q = TimedQueue::Current();
  std::vector<std::uint64_t> fixedStepAt;
  std::vector<float> t;
  // The callback's return value sets the pace: 2 asks for the next pass two fixed steps later.
  q.Sequence("paced").Loop(0.1f, [&](float p) {
    t.push_back(p);
    fixedStepAt.push_back(engine.time.fixedStepCount);
    return 2;
  });
  for (int i = 0; i < 60; ++i) engine.Step();
  ASSERT_EQ(t.size(), 6u);
  EXPECT_NEAR(t[0], (1.0 / 60) / 0.1, 1e-5) << "the first pass runs on a frame";
  for (size_t i = 1; i < t.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fixedStepAt[i] - fixedStepAt[i - 1], 2u);
    // Progress starts near 0.167 and grows by 0.02 / 0.1 = 0.2 per pass to about 0.967. The sixth
    // pass is cut short to end at 1, so its gain is only about 0.033.
    EXPECT_NEAR(t[i] - t[i - 1], i < 5 ? 0.2f : 1.f - t[4], 1e-5) << "each paced pass adds one fixed delta";
  }
  EXPECT_EQ(t.back(), 1.f);
}

TEST(TimedQueueTest, OwnedSequenceEndsWhenTheOwnerIsDestroyedMidSequence) {
  Engine engine(EighthSecondFrames());
  TimedQueue& q = TimedQueue::Current();
  GameObject* o = engine.ActiveScene().CreateObject("zone");
  auto* owner = o->AddComponent<Owner>();
  std::vector<std::string> j;
  TimedSequence::Handle h = q.Sequence(o->name, owner).Call([&] { j.push_back("first"); }).Wait(0.25f).Call([&] {
    j.push_back("touches the owner");
  }).GetHandle();
  auto* other = engine.ActiveScene().CreateObject("keeps")->AddComponent<Owner>();
  // Has the same wait but an owner that lives on, so its entry proves that enough frames ran for
  // the cancelled callback to have fired.
  q.Sequence("free", other).Wait(0.25f).Call([&] { j.push_back("other"); });
  engine.Step();
  engine.Destroy(o);  // marked now; freed at the end of the next frame
  // Destroy by itself does not end the sequence at once; the handle turns inactive during the
  // frames that follow.
  EXPECT_TRUE(h.IsActive());
  engine.Step();
  engine.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"first", "other"}));
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(q.Count(), 0u);
}

}  // namespace
}  // namespace inward
