/*
 * Drives the engine's input with scripted events and SDL events and checks what game code sees in
 * each frame. A test queues events for a frame number, a time or the next frame, calls Step, and
 * reads the state back through the static calls or the engine's own Input object. Events are
 * queued before the Step that should apply them; a press or release shows for one frame, while a
 * hold lasts until the release. The replay test also listens to the applied events and uses SDL's
 * event queue, which belongs to the whole process.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"

namespace inward {
namespace {

// What the facade says in each Update, one letter per state: D down, H held, U up, - nothing.
struct PointerLog : Component {
  std::vector<std::string> frames;
  void Update() override {
    std::string s;
    s += Input::GetMouseButtonDown(0) ? 'D' : '-';
    s += Input::GetMouseButton(0) ? 'H' : '-';
    s += Input::GetMouseButtonUp(0) ? 'U' : '-';
    s += Input::GetKeyDown(KeyCode::Escape) ? 'E' : '-';
    frames.push_back(s);
  }
};

TEST(InputTest, ScriptedPointerAndKeysChangeOncePerFrameBeforeUpdate) {
  Engine engine;
  auto* log = engine.ActiveScene().CreateObject("log")->AddComponent<PointerLog>();
  Input& in = Input::Current();
  in.QueueAtFrame(2, InputEvent::Down({10, 20}));
  in.QueueAtFrame(4, InputEvent::Up({30, 40}));
  in.QueueAtFrame(5, InputEvent::Key(KeyCode::Escape));
  in.QueueAtFrame(6, InputEvent::Key(KeyCode::Escape, false));
  in.QueueAtFrame(7, InputEvent::Down({1, 1}));
  in.QueueAtFrame(7, InputEvent::Up({2, 2}));
  in.QueueAtFrame(8, InputEvent::Up({3, 3}));  // not held: no release
  for (int i = 0; i < 8; ++i) engine.Step();
  // The first entry is frame 1. In frame 4 the release shows without the hold, and the key's
  // release in frame 6 shows nothing. In frame 7 a press and a release come together, so both are
  // reported but not the hold.
  EXPECT_EQ(log->frames, (std::vector<std::string>{"----", "DH--", "-H--", "--U-", "---E", "----", "D-U-", "----"}));
  EXPECT_EQ(in.PendingCount(), 0u);
  EXPECT_EQ(in.PressPosition(0), (Vector2{1, 1}));
  EXPECT_EQ(in.ReleasePosition(0), (Vector2{2, 2}));
  // The release dropped in frame 8 still moved the pointer, though the release position stayed at
  // (2, 2).
  EXPECT_EQ(Input::MousePosition(), (Vector3{3, 3, 0}));
}

TEST(InputTest, TimedAndNextFrameEventsApplyInQueueOrder) {
  Engine engine;
  Input& in = engine.Service<Input>();
  in.QueueAtTime(0.1, InputEvent::Down({5, 5}));  // 0.1 s is frame 6 at 1/60 s
  // Queued after the timed press but applied in frame 1: an event that is not yet due does not
  // hold back the later ones.
  in.Queue(InputEvent::Move({7, 7}));
  for (int f = 1; f <= 6; ++f) {
    engine.Step();
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(in.ButtonDown(0), f == 6);
    if (f == 1) {
      EXPECT_EQ(in.PointerPosition(), (Vector2{7, 7}));
    }
  }
  // Up before down in one frame: the up finds nothing held and is dropped.
  in.Queue(InputEvent::Up({0, 0}, 1));
  in.Queue(InputEvent::Down({0, 0}, 1));
  engine.Step();
  EXPECT_TRUE(in.ButtonHeld(1));
  EXPECT_FALSE(in.ButtonUp(1));
  EXPECT_FALSE(in.ButtonDown(7)) << "buttons past 2 are not tracked";
}

TEST(InputTest, MouseXAxisIsThePointerMovementOfTheFrameScaled) {
  Engine engine;
  Input& in = engine.Service<Input>();
  in.QueueAtFrame(1, InputEvent::Down({100, 100}));
  in.QueueAtFrame(2, InputEvent::Move({110, 100}));
  in.QueueAtFrame(2, InputEvent::Move({130, 95}));
  in.QueueAtFrame(3, InputEvent::Down({400, 400}, 1));  // a press elsewhere is a jump, not a movement
  std::vector<float> x, y;
  for (int i = 0; i < 4; ++i) {
    engine.Step();
    x.push_back(Input::GetAxis("Mouse X"));
    y.push_back(Input::GetAxis("Mouse Y"));
  }
  // In frame 2 the pointer goes from x 100 by way of 110 to 130; the 30 points at the default
  // scale of 0.1 give 3, and y falls by 5 for -0.5.
  EXPECT_EQ(x, (std::vector<float>{0, 3.f, 0, 0}));
  EXPECT_FLOAT_EQ(y[1], -0.5f);
  in.mouseAxisSensitivity = 1;
  in.Queue(InputEvent::Move({0, 400}));
  engine.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -400.f);

  LogCapture capture;
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(capture.Count("INPUT AXIS Horizontal IS NOT SET UP"), 1);
}

TEST(InputTest, EachEngineHasItsOwnInput) {
  Engine outer;
  Input::Current().Queue(InputEvent::Down({1, 1}));
  outer.Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  {
    // The static calls follow the inner engine while it lives and go back to the outer one, with
    // its hold intact, when it ends.
    Engine inner;
    inner.Step();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a fresh engine starts with nothing held";
  }
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace inward

namespace inward {
namespace {

TEST(InputTest, FocusLossIsReportedForTheOneFrameItHappenedIn) {
  Engine engine;
  Input& in = engine.Service<Input>();
  in.QueueAtFrame(3, InputEvent::FocusLost());
  std::string seen;
  for (int f = 1; f <= 5; ++f) {
    engine.Step();
    seen += in.FocusLostThisFrame() ? 'F' : '-';
  }
  EXPECT_EQ(seen, "--F--");
}

// Replays: a recorder sees every event in the frame that applies it, the window's and the
// script's alike; a replay drops the window's own input but still quits when the window closes.
TEST(InputTest, ReplayHooksSeeEveryEventAndCanSilenceTheWindow) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // ASSERT_EQ returns from the function it stands in, so the lambda returns nothing, and a failure
  // there leaves only the lambda.
  const auto push = [](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEBUTTONDOWN) ev.button.button = SDL_BUTTON_LEFT;
    if (type == SDL_KEYDOWN) ev.key.keysym.sym = SDLK_SPACE;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  };
  {
    Engine engine;
    Input& in = engine.Service<Input>();
    in.EnableSdlEvents(true);
    std::vector<std::pair<std::uint64_t, InputEvent::Type>> seen;
    in.onApplied = [&](const InputEvent& e) { seen.emplace_back(engine.time.frameCount, e.type); };
    // Drops events already waiting in SDL's queue, which would otherwise be recorded in frame 1.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    push(SDL_MOUSEBUTTONDOWN);
    in.QueueAtFrame(2, InputEvent::Key(KeyCode::Escape));
    engine.Step();
    EXPECT_TRUE(in.ButtonDown(0));
    engine.Step();
    EXPECT_TRUE(in.KeyDown(KeyCode::Escape));
    const std::vector<std::pair<std::uint64_t, InputEvent::Type>> expected = {{1, InputEvent::Type::PointerDown},
                                                                               {2, InputEvent::Type::KeyDown}};
    EXPECT_EQ(seen, expected);

    in.IgnoreSdlInput(true);
    push(SDL_MOUSEBUTTONDOWN);
    push(SDL_KEYDOWN);
    engine.Step();
    EXPECT_FALSE(in.KeyDown(KeyCode::Space));
    // Still the two events from before: dropped window input does not reach the recorder either.
    EXPECT_EQ(seen.size(), 2u) << "the window's input reached the game in a replay";
    EXPECT_FALSE(engine.QuitRequested());
    push(SDL_QUIT);
    engine.Step();
    EXPECT_TRUE(engine.QuitRequested()) << "closing the window must still end a replay";
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace inward
