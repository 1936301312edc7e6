/*
 * Checks how ColorSwiftMotor moves its targets' colours through their sequences, from the
 * arithmetic of one step up to synced, random and damaged set-ups. Most tests build a Motor, whose
 * root object stays inactive while options are set and targets are added, and then activate the
 * root so that start-up sees the finished configuration. Fixed then advances the engine, and the
 * tests read the sprite's colour and the target's current index after a known number of fixed
 * steps. Frame length and random seed are set, so a run can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "toolkit/ColorSwiftDetect.h"
#include "toolkit/ColorSwiftMotor.h"

namespace inward {
namespace {

// The channels are all 0 or 1, so a speed of 1000, which is 1 per step, gets from any of these
// colours to another in a single fixed step.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Each entry is written as colour, speed and wait. The result is a shared pointer, so several
// targets can walk the same sequence while each keeps its own index.
std::shared_ptr<ColorSwiftAnim_Script> Sequence(std::vector<ColorSwiftProperty> entries, bool random = false) {
  auto s = std::make_shared<ColorSwiftAnim_Script>();
  s->colors = std::move(entries);
  s->random = random;
  return s;
}

// A motor over sprite targets, configured before it becomes active. One fixed step per frame.
struct Motor {
  // Declared first, so the engine is built before the constructor creates objects in it and is
  // destroyed after the lists that point to them.
  Engine engine{Options()};
  GameObject* root;
  ColorSwiftMotor* motor;
  // Add fills sprites and targets together, so the same index in both means the same target.
  // Objects a test creates by hand are in neither.
  std::vector<SpriteRenderer*> sprites;
  std::vector<ColorSwiftDetect*> targets;

  Motor() {
    root = engine.ActiveScene().CreateObject("title");
    // The root goes inactive before the motor is added. Otherwise the motor could start with
    // default settings and an empty target list.
    root->SetActive(false);
    motor = root->AddComponent<ColorSwiftMotor>();
  }
  static EngineOptions Options() {
    EngineOptions o;
    // A frame of 0.02 s makes 50 steps a second, the rate behind the wait figures further down.
    o.headlessFrameDelta = 0.02;
    o.seed = 3;
    return o;
  }
  // Has to be called before the root is activated. A null anim is accepted and gives a target
  // without a sequence. Unnamed targets become letter0, letter1 and so on, by their place in the
  // list.
  ColorSwiftDetect* Add(std::shared_ptr<ColorSwiftAnim_Script> anim, std::string name = "") {
    if (name.empty()) name = "letter" + std::to_string(targets.size());
    GameObject* o = engine.ActiveScene().CreateObject(name, root);
    sprites.push_back(o->AddComponent<SpriteRenderer>());
    auto* d = o->AddComponent<ColorSwiftDetect>();
    d->anim = std::move(anim);
    motor->targetsColor.push_back(d);
    targets.push_back(d);
    return d;
  }
  void Begin() {
    root->SetActive(true);
    engine.Step();  // Start, then the first fixed step of the next frames
  }
  // Counts fixed steps rather than calls to Step, because a frame need not contain a fixed step.
  void Fixed(int n) {
    const auto end = engine.time.fixedStepCount + static_cast<std::uint64_t>(n);
    while (engine.time.fixedStepCount < end) engine.Step();
  }
};

// A speed of 100 moves a channel by 0.1, alpha included: 0 becomes 0.1 and 1 becomes 0.9. A
// channel at 0.98 would pass 1 with that step and is held at 1.
TEST(ColorSwiftMotorTest, TransitionSingleColorStepsEachChannelBySpeedOverAThousand) {
  struct Case {
    Color here, target;
    float speed;
    Color want;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 100, {0.5f, 0.5f, 0.5f, 1}},  // already there
      {{0, 1, 0.5f, 1}, {1, 0, 0.5f, 0}, 100, {0.1f, 0.9f, 0.5f, 0.9f}},           // both directions
      {{0.98f, 0, 0, 1}, {1, 0, 0, 1}, 100, {1, 0, 0, 1}},                          // no overshoot
      {{0, 0, 0, 0}, {1, 1, 1, 1}, 25, {0.025f, 0.025f, 0.025f, 0.025f}},          // the title fade
  };
  for (const Case& c : cases) {
    const Color got = ColorSwiftMotor::TransitionSingleColor(c.here, c.target, c.speed);
    EXPECT_NEAR(got.r, c.want.r, 1e-6f);
    EXPECT_NEAR(got.g, c.want.g, 1e-6f);
    EXPECT_NEAR(got.b, c.want.b, 1e-6f);
    EXPECT_NEAR(got.a, c.want.a, 1e-6f);
  }
}

TEST(ColorSwiftMotorTest, ATargetWalksItsSequenceOneEntryPerFixedStepWhenEachIsReachedAtOnce) {
  for (bool prewarm : {false, true}) {
    Motor m;
    m.motor->prewarm = prewarm;
    m.Add(Sequence({{kRed, 1000, 0}, {kGreen, 1000, 0}, {kBlue, 1000, 0}}));
    m.root->SetActive(true);
    std::vector<Color> seen;
    for (int i = 0; i < 4; ++i) {
      m.Fixed(1);
      seen.push_back(m.sprites[0]->color);
    }
    // Without prewarm the first step reaches red from white; with it red is there at start-up.
    const std::vector<Color> want =
        prewarm ? std::vector<Color>{kGreen, kBlue, kRed, kGreen} : std::vector<Color>{kRed, kGreen, kBlue, kRed};
    // Exact comparison works here because a channel that arrives takes the target value itself.
    EXPECT_EQ(seen, want) << "prewarm " << prewarm;
  }
}

TEST(ColorSwiftMotorTest, AnEntrysSpeedAndWaitOrTheSharedOnesPaceTheTarget) {
  struct Case {
    const char* name;
    float speed, wait, speedAll, waitAll;
    // With these set, speedAll and waitAll replace the entry's own values. An entry wait of 50
    // would hold red for over 50 steps, so 7 or 8 shows that the shared 5 is used. In the last row
    // an entry speed of 0 would never leave white.
    bool applySpeed, applyWait;
    int minOnRed, maxOnRed;  // fixed steps that show red before the one that leaves for green
  } cases[] = {
      // A wait of w holds for w / 50 s (5 steps for 5) after the step that arrives and the one
      // that sees it arrived; the queue counts frames, the motor fixed steps, so allow one more.
      {"no wait", 1000, 0, 0, 0, false, false, 1, 1},
      {"entry wait 0.1 s", 1000, 5, 0, 0, false, false, 7, 8},
      {"shared wait 0.1 s", 1000, 0, 0, 5, false, true, 7, 8},
      {"shared wait over the entry's", 1000, 50, 0, 5, false, true, 7, 8},
      {"entry wait 0.4 s", 1000, 20, 0, 0, false, false, 22, 23},
      {"shared speed over the entry's", 0, 0, 1000, 0, true, false, 1, 1},
  };
  for (const Case& c : cases) {
    Motor m;
    auto s = Sequence({{kRed, c.speed, c.wait}, {kGreen, c.speed, c.wait}});
    s->speedAll = c.speedAll;
    s->waitAll = c.waitAll;
    s->applySpeed = c.applySpeed;
    s->applyWait = c.applyWait;
    m.Add(s);
    m.root->SetActive(true);
    int steps = 0;
    int onRed = 0;
    // The limit of 200 turns a motor that never reaches green into a failed check instead of an
    // endless loop.
    while (m.sprites[0]->color != kGreen && steps < 200) {
      m.Fixed(1);
      ++steps;
      // The sprite starts out white, so counting begins with the step that reaches red. Without a
      // wait, step 1 shows red and step 2 green, which leaves the count at 1.
      if (m.sprites[0]->color == kRed) ++onRed;
    }
    EXPECT_GE(onRed, c.minOnRed) << c.name;
    EXPECT_LE(onRed, c.maxOnRed) << c.name;
    EXPECT_EQ(m.targets[0]->current, 1) << c.name;
  }
}

// The fast target is at red after one step but may not move on alone. Both indexes have to change
// in the same step, and only after the slow target has arrived and its wait has passed.
TEST(ColorSwiftMotorTest, SyncedTargetsGoOnTogetherOnceTheSlowestHasHeldItsEntry) {
  for (float wait : {0.f, 5.f}) {
    Motor m;
    m.motor->sync = true;
    m.Add(Sequence({{kRed, 1000, wait}, {kGreen, 1000, wait}}));  // reaches each entry in a step
    // From white to red, green and blue fall from 1 to 0 by 0.1 a step, hence ten steps.
    m.Add(Sequence({{kRed, 100, wait}, {kGreen, 100, wait}}));    // needs ten steps
    m.root->SetActive(true);
    int firstLeaves = -1;
    for (int step = 1; step <= 80 && firstLeaves < 0; ++step) {
      m.Fixed(1);
      EXPECT_EQ(m.targets[0]->current, m.targets[1]->current) << "step " << step << ", wait " << wait;
      if (m.targets[0]->current == 1) firstLeaves = step;
      else EXPECT_EQ(m.sprites[0]->color, kRed) << "the fast one holds red, step " << step;
    }
    ASSERT_GT(firstLeaves, 0) << "the targets never went on, wait " << wait;
    // The slow target arrives in step 10, so step 11 is the earliest in which the pair can go on.
    EXPECT_GE(firstLeaves, 11) << "not before the slow one reached red, wait " << wait;
    m.Fixed(1);
    EXPECT_EQ(m.sprites[0]->color, kGreen) << "the fast one is on its way at once";
  }
}

TEST(ColorSwiftMotorTest, RandomSequencesNeverRepeatAnEntryAndASingleEntryHolds) {
  Motor m;
  m.Add(Sequence({{kRed, 1000, 0}, {kGreen, 1000, 0}, {kBlue, 1000, 0}}, true));
  // With one entry there is no different one to draw, so the target has to stay at index 0.
  m.Add(Sequence({{kBlue, 1000, 0}}, true));
  m.root->SetActive(true);
  int last = m.targets[0]->current;
  for (int i = 0; i < 100; ++i) {
    m.Fixed(1);
    const int now = m.targets[0]->current;
    ASSERT_TRUE(now >= 0 && now < 3);
    // The first pass is left out because that step may still be bringing the sprite to the entry
    // chosen at start-up, with the index unchanged.
    if (i > 0) {
      EXPECT_NE(now, last) << "a new entry every step";
    }
    last = now;
  }
  EXPECT_EQ(m.targets[1]->current, 0);
  EXPECT_EQ(m.sprites[1]->color, kBlue);
}

TEST(ColorSwiftMotorTest, EachTargetWritesEveryKindItCarriesAndReadsTheFirst) {
  Motor m;
  m.motor->prewarm = true;
  auto s = Sequence({{kRed, 1000, 0}, {kGreen, 1000, 0}});
  // Built by hand because Add gives a target one sprite, while this object carries five kinds of
  // colour and the other one none.
  auto* mixed = m.engine.ActiveScene().CreateObject("mixed", m.root);
  auto* image = mixed->AddComponent<UiImage>();
  auto* sprite = mixed->AddComponent<SpriteRenderer>();
  auto* text = mixed->AddComponent<UiText>();
  auto* world = mixed->AddComponent<WorldText>();
  auto* camera = mixed->AddComponent<Camera>();
  auto* both = mixed->AddComponent<ColorSwiftDetect>();
  both->anim = s;
  auto* bare = m.engine.ActiveScene().CreateObject("bare", m.root)->AddComponent<ColorSwiftDetect>();
  bare->anim = s;
  m.motor->targetsColor = {both, bare};
  m.root->SetActive(true);
  m.engine.Step();
  for (Color c : {image->color, sprite->color, text->color, world->color, camera->backgroundColor})
    EXPECT_EQ(c, both->GetColor());
  // Only the image is changed, so a blue result shows that it is read before the other four.
  image->color = kBlue;
  EXPECT_EQ(both->GetColor(), kBlue) << "read from the image first";
  camera->backgroundColor = kGreen;
  m.engine.Destroy(image);
  m.engine.Step();
  EXPECT_EQ(both->GetColor(), kGreen) << "then from the camera";
  EXPECT_EQ(bare->GetColor(), (Color{1, 0, 1, 1})) << "nothing to colour reads magenta";
  m.Fixed(5);  // and it keeps trying without harm
}

// startAt has to be a valid index in every target's sequence: 2 is fine for three entries, 3 and
// -1 are not. One unfit target stops the whole motor, so the first target stays white even where
// its own sequence is long enough.
TEST(ColorSwiftMotorTest, BadStartsAndEmptyListsAreLoggedNeverACrash) {
  struct Case {
    const char* name;
    int startAt;
    std::vector<int> sizes;  // sequence size per target; -1: no sequence
    bool stopped;
  } cases[] = {
      {"startAt at the end", 3, {3}, true},
      {"negative startAt", -1, {3}, true},
      {"one target too short", 2, {3, 2}, true},
      {"a target without a sequence", 0, {3, -1}, true},
      {"an empty sequence", 0, {0}, true},
      {"last entry is fine", 2, {3}, false},
      {"no targets", 0, {}, false},
  };
  for (const Case& c : cases) {
    // Created before the motor so that messages logged during start-up are caught.
    LogCapture log;
    Motor m;
    m.motor->startAt = c.startAt;
    // Prewarming colours the targets at start-up, so a sprite that is still white shows that the
    // indexes were checked before anything was painted.
    m.motor->prewarm = true;
    for (int size : c.sizes) {
      std::vector<ColorSwiftProperty> entries;
      for (int i = 0; i < size; ++i) entries.push_back({kGreen, 1000, 0});
      m.Add(size < 0 ? nullptr : Sequence(entries));
    }
    m.root->SetActive(true);
    m.Fixed(5);
    EXPECT_EQ(!m.motor->IsEnabled(), c.stopped) << c.name;
    if (c.stopped) {
      EXPECT_TRUE(log.Contains("is outside the sequence")) << c.name;
      EXPECT_EQ(m.sprites[0]->color, Color::White()) << c.name << ": nothing coloured";
    }
    if (c.sizes.empty()) {
      EXPECT_TRUE(log.Contains("no targets")) << c.name;
    }
  }
}

TEST(ColorSwiftMotorTest, BrokenTargetsMidRunAreSkipped) {
  LogCapture log;
  Motor m;
  // Sync is on because a target that is destroyed or has a bad index could otherwise keep the
  // others waiting for it.
  m.motor->sync = true;
  auto s = Sequence({{kRed, 1000, 0}, {kGreen, 1000, 0}});
  m.Add(s);
  m.Add(s);
  m.Add(s);
  m.root->SetActive(true);
  m.Fixed(2);
  m.engine.Destroy(m.targets[1]->gameObject);
  m.targets[2]->current = 7;  // an index no entry has
  m.Fixed(10);
  EXPECT_EQ(log.Count("is at entry 7"), 1) << "logged once, not every step";
  int advances = 0;
  // last is refreshed after the body, so each pass compares the index before and after one step.
  // Four changes in ten steps leave room for steps spent on syncing.
  for (int i = 0, last = m.targets[0]->current; i < 10; ++i, last = m.targets[0]->current) {
    m.Fixed(1);
    if (m.targets[0]->current != last) ++advances;
  }
  EXPECT_GE(advances, 4) << "the healthy target goes on (synced with none but itself)";
}

}  // namespace
}  // namespace inward
