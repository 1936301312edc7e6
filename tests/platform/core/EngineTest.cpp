/*
 * Drives a real Engine frame by frame and compares what happened with exact expected results: the
 * order of lifecycle and phase calls, fixed-step counts, routine resumption, scene switches,
 * transform maths and seeded random draws. Order is checked through a string journal that Probe
 * components, PhaseService hooks, routines and scene builders append to, and tests clear it
 * between stages so that a comparison covers one stage. Time moves only when a test calls Frame
 * with a chosen delta or Step, so outcomes follow from frame arithmetic, not from the clock. A
 * journal or other local that the engine writes to during teardown has to be declared before the
 * engine, since locals are destroyed in reverse order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace inward {
namespace {

// Records every call it receives into a shared journal.
class Probe : public Component {
public:
  // The tag prefixes the entries, so probes sharing one journal stay apart: a probe tagged "root"
  // writes "root.Awake", an untagged one "p.Awake".
  explicit Probe(std::vector<std::string>* journal, std::string tag = "p") : journal(journal), tag(std::move(tag)) {}
  // Not owned. Note writes through it without a null check, so it must point to a live vector for
  // as long as the component can receive calls, OnDestroy included.
  std::vector<std::string>* journal;
  std::string tag;
  void Note(const char* what) { journal->push_back(tag + "." + what); }

protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Marks where service hooks fall among component phases. It shares the probes' journal under the
// prefix "svc.", which lets one comparison cover both kinds of call.
class PhaseService : public EngineService {
public:
  explicit PhaseService(Engine&) {}
  // Null until a test attaches a vector; the hooks check it, so the service can exist and receive
  // phases before that.
  std::vector<std::string>* journal = nullptr;
  void OnFixedStep() override { if (journal) journal->push_back("svc.FixedStep"); }
  void OnInput() override { if (journal) journal->push_back("svc.Input"); }
  void OnAfterUpdate() override { if (journal) journal->push_back("svc.AfterUpdate"); }
  void OnRender() override { if (journal) journal->push_back("svc.Render"); }
};

TEST(EngineTest, FrameRunsPhasesInDocumentedOrder) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.Service<PhaseService>().journal = &j;
  GameObject* o = engine.ActiveScene().CreateObject("o");
  auto* probe = o->AddComponent<Probe>(&j);
  // The lambda captures nothing and takes the journal as a parameter. Parameters are copied into
  // the coroutine frame, while captures live in the lambda object, a temporary that is gone at the
  // end of this statement, long before the routine resumes.
  probe->StartRoutine([](std::vector<std::string>* j) -> Routine {
    co_await WaitFixedStep();
    j->push_back("routine.fixed");
    co_await NextFrame();
    j->push_back("routine.nextFrame");
    co_await WaitEndOfFrame();
    j->push_back("routine.endOfFrame");
  }(&j));
  // Drops the Awake and OnEnable entries that AddComponent caused at once. Start is not among
  // them: it waits for the first frame, which is why it leads the next comparison.
  j.clear();
  engine.Frame(0.02);  // exactly one fixed step
  // A fixed-step wait resumes after the components' FixedUpdate and before the services'
  // OnFixedStep. The routine then asks for the next frame, and the Update of this same frame must
  // not satisfy that wait.
  EXPECT_EQ(j, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "routine.fixed", "svc.FixedStep", "svc.Input",
                                         "p.Update", "svc.AfterUpdate", "p.LateUpdate", "svc.Render"}));
  j.clear();
  engine.Frame(0.02);  // a wait for the next frame set during a fixed step resumes in the next frame
  // Start does not come again. The next-frame wait resumes between Update and OnAfterUpdate, and
  // the end-of-frame wait set there resumes in the same frame, after rendering.
  EXPECT_EQ(j, (std::vector<std::string>{"p.FixedUpdate", "svc.FixedStep", "svc.Input", "p.Update", "routine.nextFrame",
                                         "svc.AfterUpdate", "p.LateUpdate", "svc.Render", "routine.endOfFrame"}));
}

TEST(EngineTest, LifecycleOrderOnInstantiateDeactivateAndDestroy) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* o = engine.Instantiate([&](GameObject& root) {
    root.AddComponent<Probe>(&j, "root");
    root.CreateChild("child")->AddComponent<Probe>(&j, "child");
    j.push_back("built");  // nothing wakes while the template is being built
  }, {{1, 2, 0}, 90, nullptr, {1, 1, 1}, "made"});
  EXPECT_EQ(o->name, "made");
  EXPECT_FLOAT_EQ(o->transform.Position().x, 1);
  // A parent wakes before its child, and a component gets Awake and OnEnable back to back rather
  // than the whole tree waking first and enabling second.
  EXPECT_EQ(j, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  j.clear();

  o->SetActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
  j.clear();
  engine.Step();
  EXPECT_TRUE(j.empty()) << "inactive objects neither start nor update";
  // The object was deactivated before its first frame, so Start is still owed. Clearing after the
  // reactivation removes the new OnEnable entries and leaves Start as the first thing the step can
  // record.
  o->SetActive(true);
  j.clear();
  engine.Step();
  EXPECT_EQ(j.front(), "root.Start");

  Ref<GameObject> ref(o);
  engine.Destroy(o);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  j.clear();
  engine.Step();
  EXPECT_FALSE(ref);
  ASSERT_GE(j.size(), 4u);
  // The object still runs its phases in the frame that destroys it, so the journal begins with
  // updates and only its last four entries are compared. OnDisable and OnDestroy come as a pair
  // per component, root before child.
  EXPECT_EQ(std::vector<std::string>(j.end() - 4, j.end()),
            (std::vector<std::string>{"root.OnDisable", "root.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
}

TEST(EngineTest, AwakeWaitsForFirstActivationAndDisabledComponentsStillWake) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* o = engine.Instantiate([&](GameObject& root) {
    root.SetActive(false);
    // Disabling suppresses OnEnable and Start but not Awake, which depends on the object alone.
    // Activation below therefore yields exactly one entry.
    root.AddComponent<Probe>(&j)->SetEnabled(false);
  });
  EXPECT_TRUE(j.empty());
  o->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"p.Awake"}));
  engine.Step();
  EXPECT_EQ(j.size(), 1u) << "a disabled component does not start";
}

// Components waiting for their Start are looked at again only after an activation or an enable;
// one that turns ready after many idle frames, through an ancestor or through SetEnabled, still
// starts on the next frame, and phases a component does not override are skipped without
// touching the ones it does (an override inherited from a base class included).
TEST(EngineTest, WaitingComponentsStartWhenReadyAndOnlyOverriddenPhasesRun) {
  struct Counter : Component {
    int updates = 0;
  protected:
    void Update() override { ++updates; }
  };
  struct FixedCounter : Counter {
    int fixed = 0;
  protected:
    void FixedUpdate() override { ++fixed; }
  };
  std::vector<std::string> j;
  Engine engine(EngineOptions{true, 1.0 / 60.0, 3});
  GameObject* parent = engine.ActiveScene().CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  // This probe sits on the child, so later it becomes ready only through its ancestor's
  // activation; the one on the parent is held back by its own enabled flag. The two cover both
  // ways of becoming ready.
  child->AddComponent<Probe>(&j, "a");
  Probe* b = parent->AddComponent<Probe>(&j, "b");
  b->SetEnabled(false);
  auto* counter = parent->AddComponent<Counter>();
  auto* fixed = parent->AddComponent<FixedCounter>();
  auto* plain = parent->AddComponent<Component>();
  (void)plain;
  child->SetActive(true);
  parent->SetActive(false);  // both probes woke and wait now
  j.clear();
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_TRUE(j.empty());
  // Fixed steps keep being counted while the objects are inactive. The baseline lets the later
  // check compare only the steps run since the activation.
  const auto idleSteps = static_cast<int>(engine.time.fixedStepCount);
  parent->SetActive(true);
  j.clear();  // its OnEnable
  engine.Step();
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j.front(), "a.Start");
  EXPECT_EQ(std::count(j.begin(), j.end(), "b.Start"), 0);
  for (int i = 0; i < 5; ++i) engine.Step();
  b->SetEnabled(true);
  j.clear();
  engine.Step();
  EXPECT_EQ(std::count(j.begin(), j.end(), "b.Start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Update"), 1);
  // Steps since the activation: 1 + 5 + 1 = 7. The ten idle steps before it add nothing.
  EXPECT_EQ(counter->updates, 7);
  EXPECT_EQ(fixed->updates, 7);
  EXPECT_EQ(fixed->fixed, static_cast<int>(engine.time.fixedStepCount) - idleSteps);
  // Keeps the equality above from passing as 0 == 0 if no fixed step had run.
  EXPECT_GT(fixed->fixed, 0);
  // Many components come and go: the registry is compacted and the skipped phases move with it.
  std::vector<GameObject*> extra;
  for (int i = 0; i < 200; ++i) extra.push_back(engine.ActiveScene().CreateObject("x"));
  for (GameObject* x : extra) x->AddComponent<Component>();
  engine.Step();
  for (GameObject* x : extra) engine.Destroy(x);
  for (int i = 0; i < 3; ++i) engine.Step();
  // The earlier 7, plus one step with the extra objects present and three after their destruction,
  // gives 11. A component lost or called twice while the registry shrinks would change the count.
  EXPECT_EQ(counter->updates, 11);
  EXPECT_EQ(fixed->updates, 11);
}

TEST(EngineTest, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    int frames;
    double delta;
    int expectedSteps;
  };
  // A fixed step is 0.02 s of game time, so one second at full scale holds 50. At scale 0.0012,
  // 0.024 s holds one step and leaves 0.004 s over.
  const Case cases[] = {
      {1.f, 60, 1.0 / 60, 50},       // one second
      {0.f, 600, 1.0 / 60, 0},       // frozen
      {0.0012f, 1200, 1.0 / 60, 1},  // paused: 20 s of real time = 0.024 s of game time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Engine engine;
    engine.time.timeScale = c.scale;
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.delta);
    EXPECT_EQ(static_cast<int>(engine.time.fixedStepCount), c.expectedSteps);
  }
}

// However slow the frames, every fixed step due runs in them: the balls (fixed steps) never lag
// the timers (game time).
TEST(EngineTest, SlowFramesRunEveryFixedStepDue) {
  struct Case {
    const char* name;
    float scale;
    double delta;
    int frames;
    int stepsAfterFirstFrame;
  };
  // Steps are the clamped delta times the scale, divided by 0.02 and rounded down. 1.0 s is
  // clamped to 1/3 s, giving 16.67 and so 16; 0.2 s at half speed is 0.1 s, giving 5; 0.3 s at
  // double speed is 0.6 s, giving 30.
  const Case cases[] = {
      {"0.3 s frames", 1.f, 0.3, 10, 15},
      {"frames past the clamp (1/3 s)", 1.f, 1.0, 10, 16},
      {"0.2 s frames at half speed", 0.5f, 0.2, 10, 5},
      {"0.3 s frames at double speed", 2.f, 0.3, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.time.timeScale = c.scale;
    engine.Frame(c.delta);
    EXPECT_EQ(static_cast<int>(engine.time.fixedStepCount), c.stepsAfterFirstFrame);
    for (int i = 1; i < c.frames; ++i) {
      engine.Frame(c.delta);
      const GameTime& t = engine.time;
      // Fixed time may not run ahead of game time, nor trail it by a full step. The margin of 1e-6
      // means a remainder that rounding leaves just short of a whole step counts as due, as with
      // 0.3 s frames, which are exact multiples of 0.02 s.
      ASSERT_LE(t.fixedTime, t.time + 1e-9);
      ASSERT_LT(t.time - t.fixedTime, t.fixedDeltaTime - 1e-6) << "frame " << i << ": a fixed step due did not run";
    }
    EXPECT_NEAR(engine.time.fixedStepCount * static_cast<double>(engine.time.fixedDeltaTime), engine.time.time,
                engine.time.fixedDeltaTime);
  }
}

// Overrides no phase; it exists to own routines, whose life is tied to a component and its object.
struct Owner : Component {};

TEST(RoutineTest, SecondsWaitStretchesWithTimeScale) {
  struct Case {
    float scale;
    double waitSeconds;
    int framesAt60;  // frame on which it resumes, -1 for never within the run
  };
  // Frames needed are the wait divided by scale / 60: 0.5 s at half speed advances 1/120 s a frame
  // and takes 60. At scale 0 game time stands still, so the wait outlasts the 200 frames run
  // below.
  const Case cases[] = {{1.f, 0.5, 30}, {0.5f, 0.5, 60}, {0.0012f, 0.0012, 60}, {0.f, 0.01, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Engine engine;
    engine.time.timeScale = c.scale;
    auto* owner = engine.ActiveScene().CreateObject("o")->AddComponent<Owner>();
    int resumedAt = -1;
    // The routine keeps references to the engine and to resumedAt, so both must outlive its last
    // resumption.
    owner->StartRoutine([](Engine& e, double s, int& at) -> Routine {
      co_await WaitSeconds(s);
      at = static_cast<int>(e.time.frameCount);
    }(engine, c.waitSeconds, resumedAt));
    for (int i = 0; i < 200; ++i) engine.Frame(1.0 / 60);
    // Floating accumulation may land a frame either side of the exact tick.
    if (c.framesAt60 < 0) {
      EXPECT_EQ(resumedAt, -1);
    } else {
      EXPECT_NEAR(resumedAt, c.framesAt60, 1);
    }
  }
}

TEST(RoutineTest, RealSecondsIgnoreTimeScaleAndChainedWaitsDoNotDrift) {
  Engine engine;
  engine.time.timeScale = 0;
  auto* owner = engine.ActiveScene().CreateObject("o")->AddComponent<Owner>();
  std::vector<double> stamps;
  owner->StartRoutine([](Engine& e, std::vector<double>& out) -> Routine {
    for (int i = 0; i < 10; ++i) {
      co_await WaitRealSeconds(0.05);  // 3 frames of 1/60 s each, with overshoot carried
      out.push_back(e.time.unscaledTime);
    }
  }(engine, stamps));
  for (int i = 0; i < 40; ++i) engine.Frame(1.0 / 60);
  ASSERT_EQ(stamps.size(), 10u);
  // Ten waits of 0.05 s should end at 0.5 s, within one frame. If rounding cost a fourth frame in
  // each wait and the overshoot were not carried, the last would end at 40/60 = 0.667 s and fail.
  EXPECT_NEAR(stamps.back(), 0.5, 1.0 / 60 + 1e-9);
}

TEST(RoutineTest, DeactivationAndDestructionEndRoutinesMidWait) {
  Engine engine;
  GameObject* o = engine.ActiveScene().CreateObject("o");
  auto* owner = o->AddComponent<Owner>();
  int steps = 0;
  // Counts live coroutine frames: each routine holds a copy as a by-value parameter, so use_count
  // is 1 plus the number of frames not yet freed.
  auto guard = std::make_shared<int>(0);
  auto body = [](int& s, std::shared_ptr<int> keep) -> Routine {
    (void)keep;
    for (;;) {
      ++s;
      co_await NextFrame();
    }
  };
  RoutineHandle h = owner->StartRoutine(body(steps, guard));
  EXPECT_EQ(steps, 1) << "start runs to the first wait";
  engine.Step();
  EXPECT_EQ(steps, 2);
  o->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(guard.use_count(), 1) << "the frame (and what it holds) is freed at once";
  // Reactivating the object does not revive a routine ended by deactivation; steps stays at 2.
  o->SetActive(true);
  engine.Step();
  EXPECT_EQ(steps, 2);

  owner->StartRoutine(body(steps, guard));
  owner->StartRoutine(body(steps, guard));
  owner->StartRoutine(body(steps, guard));
  // One for the test's own pointer and three for the routines, which run side by side on one
  // owner.
  EXPECT_EQ(guard.use_count(), 4);
  engine.Destroy(o);
  // Destroy takes effect at the end of a frame, so the routines are released only by this step.
  engine.Step();
  EXPECT_EQ(guard.use_count(), 1);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST(RoutineTest, InlineSubroutinesAndHandlesAndStoppingFromInside) {
  Engine engine;
  auto* owner = engine.ActiveScene().CreateObject("o")->AddComponent<Owner>();
  std::vector<std::string> j;
  auto sub = [](std::vector<std::string>& j) -> Routine {
    j.push_back("sub.begin");
    co_await NextFrame();
    j.push_back("sub.end");
  };
  RoutineHandle worker = owner->StartRoutine([](std::vector<std::string>& j) -> Routine {
    co_await WaitSeconds(0.1);
    j.push_back("worker.done");
  }(j));
  owner->StartRoutine([](std::vector<std::string>& j, auto sub, RoutineHandle worker) -> Routine {
    // Awaiting a Routine directly runs it inline, so "sub.begin" is recorded before StartRoutine
    // returns. Awaiting a RoutineHandle, as below, waits for a routine that was started separately
    // and advances by itself.
    co_await sub(j);
    j.push_back("main.afterSub");
    co_await worker;
    j.push_back("main.afterWorker");
  }(j, sub, worker));
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"sub.begin", "sub.end", "main.afterSub", "worker.done", "main.afterWorker"}));

  int count = 0;
  owner->StartRoutine([](Owner* self, int& count) -> Routine {
    for (;;) {
      ++count;
      // Stopping from inside must not free the frame still executing. The body runs on to its next
      // wait and is never resumed, so count stays at 3 although the loop below keeps stepping.
      if (count == 3) self->StopAllRoutines();
      co_await NextFrame();
    }
  }(owner, count));
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_EQ(count, 3);
}

TEST(RoutineTest, AsyncResultResumesOnMainThreadWithValue) {
  Engine engine;
  auto* owner = engine.ActiveScene().CreateObject("o")->AddComponent<Owner>();
  AsyncResult<std::string> result;
  std::string got;
  // The routine receives a copy of the AsyncResult, yet the value set on the test's own object
  // reaches it: copies share one state.
  owner->StartRoutine([](AsyncResult<std::string> r, std::string& out) -> Routine { out = co_await r; }(result, got));
  engine.Step();
  EXPECT_TRUE(got.empty());
  result.SetValue("answer");
  engine.Step();
  EXPECT_EQ(got, "answer");
}

TEST(SceneTest, AsyncLoadHoldsActivationUntilAllowed) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.scenes.RegisterScene(0, "loading", [&](Scene& s) { s.CreateObject("loader")->AddComponent<Probe>(&j, "loader"); });
  engine.scenes.RegisterScene(1, "game", [&](Scene& s) {
    s.CreateObject("a")->AddComponent<Probe>(&j, "a");
    s.CreateObject("b")->AddComponent<Probe>(&j, "b");
    j.push_back("built");
  });
  engine.scenes.LoadSceneNow(0);
  GameObject* keeper = engine.ActiveScene().CreateObject("keeper");
  engine.DontDestroyOnLoad(keeper);
  auto op = engine.scenes.LoadSceneAsync(1);
  op->allowSceneActivation = false;
  for (int i = 0; i < 20; ++i) engine.Step();
  // A held load stops at 0.9 however many frames pass, with the old scene still active; the
  // remainder belongs to activation.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.scenes.ActiveSceneIndex(), 0);
  j.clear();
  op->allowSceneActivation = true;
  engine.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes.ActiveSceneIndex(), 1);
  // Removes Update, FixedUpdate and LateUpdate entries alike, since their names share that ending,
  // and leaves only the lifecycle calls of the switch.
  std::erase_if(j, [](const std::string& e) { return e.ends_with("Update"); });
  // The old scene is torn down before the new one is built, and the new components wake only once
  // the whole builder has run. No Start appears, so it does not happen within the activating step.
  EXPECT_EQ(j, (std::vector<std::string>{"loader.OnDisable", "loader.OnDestroy", "built", "a.Awake", "a.OnEnable",
                                         "b.Awake", "b.OnEnable"}));
  EXPECT_NE(engine.PersistentScene().FindObjectByName("keeper"), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Probe>(), nullptr);
}

TEST(SceneTest, FindObjectOfTypeWithAndWithoutInactive) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* o = engine.ActiveScene().CreateObject("o");
  o->CreateChild("c")->AddComponent<Probe>(&j);
  o->SetActive(false);
  // The child itself was never deactivated; an inactive ancestor is enough to hide its components
  // from the default search.
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Probe>(true), nullptr);
}

TEST(TransformTest, WorldValuesThroughParentsAndReparenting) {
  Engine engine;
  GameObject* parent = engine.ActiveScene().CreateObject("parent");
  parent->transform.SetLocalPosition({10, 0, 0});
  parent->transform.SetLocalRotation(90);
  parent->transform.SetLocalScale({2, 2, 1});
  GameObject* child = parent->CreateChild("child");
  child->transform.SetLocalPosition({1, 0, 0});
  // Scale, then rotate, then translate: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2) and
  // shifts by (10, 0) to (10, 2).
  EXPECT_NEAR(child->transform.Position().x, 10, 1e-5);
  EXPECT_NEAR(child->transform.Position().y, 2, 1e-5);
  EXPECT_NEAR(child->transform.Rotation(), 90, 1e-5);
  // Passing true keeps the world placement, so the local values are recomputed: the detached child
  // takes on the scale of 2, and going back under the parent restores its local (1, 0).
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform.Position().y, 2, 1e-5);
  EXPECT_NEAR(child->transform.LossyScale().x, 2, 1e-5);
  child->SetParent(parent, true);
  EXPECT_NEAR(child->transform.LocalPosition().x, 1, 1e-5);
  EXPECT_NEAR(child->transform.LocalPosition().y, 0, 1e-5);
}

TEST(RandomTest, SeededDrawsRepeatAndRespectBounds) {
  RandomSource a(42), b(42);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(3, 7);
    EXPECT_EQ(v, b.Range(3, 7));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 7);
    float f = a.Range(0.f, 1.f);
    // The result is discarded, but the draw keeps both generators at the same position; without it
    // the next integer comparison would use different draws.
    b.Range(0.f, 1.f);
    EXPECT_GE(f, 0.f);
    EXPECT_LE(f, 1.f);
    sawMin |= v == 3;
    // The integer upper bound is exclusive, so 6 is the largest value of Range(3, 7); the float
    // overload may return its upper bound.
    sawMax |= v == 6;
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty or reversed integer range returns the first argument instead of failing, so 5 comes
  // back for both (5, 5) and (5, 2).
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
  EXPECT_EQ(a.Range(2.f, 2.f), 2.f);
}

}  // namespace
}  // namespace inward
