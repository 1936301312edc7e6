// The screen effects in a headless engine with a seeded random source and the fixed frame delta.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "effects/AnimateBackground.h"
#include "effects/CameraMapScroll.h"
#include "effects/ColorBg.h"
#include "effects/LeanSpotAnimations.h"
#include "effects/ParticlesBackground.h"
#include "effects/RadialAnimation.h"
#include "effects/ScrollingTexture.h"
#include "effects/StartFade.h"
#include "effects/TowardsCurveTwo.h"
#include "effects/UIRadialImageAnimation.h"
#include "game/OptionValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/StateTestSupport.h"

namespace inward {
namespace {

// Drives the effect components through a headless engine and checks their public fields, materials
// and images after a known number of frames. The fixture rebuilds the engine with the same seed
// for each test, so random draws repeat from run to run. Tests usually fill a component's fields
// first, then activate it or step the engine, because the component reads those fields when it
// starts. Time then advances by single steps, by seconds, or by whole fixed steps through
// FixedSteps.
class EffectsTest : public test::SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    // The option is a static that outlives the engine, so it is reset before and after each test.
    // Otherwise a test that turns it on would change the next one.
    OptionValues::animateDisabled = false;
    EngineOptions o;
    o.seed = 7;
    engine = std::make_unique<Engine>(o);
  }
  void TearDown() override {
    // The engine goes before the base class tears down, so components are destroyed while the save
    // folder set up for them still exists.
    engine.reset();
    OptionValues::animateDisabled = false;
    SaveFolderTest::TearDown();
  }
  GameObject* Object(const std::string& name, GameObject* parent = nullptr) {
    return engine->ActiveScene().CreateObject(name, parent);
  }
  // A background object, inactive until the test shows it.
  AnimateBackground* Background() {
    GameObject* o = Object("Background");
    // Deactivated before the components are added, so the material, shader and colours below are
    // in place by the time Activation(true) runs.
    o->SetActive(false);
    o->AddComponent<SpriteRenderer>();
    auto* bg = o->AddComponent<AnimateBackground>();
    bg->mat = std::make_shared<Material>();
    bg->mat->shader = MaterialShader::Gradient;
    bg->possibleColors = {{0.1f, 0.1f, 0.3f, 1}, {0.1f, 0.3f, 0.3f, 1}, {0.2f, 0.1f, 0.3f, 1}};
    return bg;
  }
  // Each frame lasts exactly one fixed delta, so n frames stand for n fixed steps. Tests that
  // count routine steps depend on this ratio.
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(engine->time.fixedDeltaTime);
  }
  std::unique_ptr<Engine> engine;
};

// Counts fixed steps and records the background's offset as each one begins.
class StepWatch : public Component {
public:
  // Must be set before the first fixed step, since FixedUpdate dereferences it without a check.
  AnimateBackground* bg = nullptr;
  std::vector<float> seen;

protected:
  void FixedUpdate() override { seen.push_back(bg->valueA); }
};

// ---------------------------------------------------------------- AnimateBackground

TEST_F(EffectsTest, OptionOffKeepsTheBackgroundHiddenAndDisabled) {
  AnimateBackground* bg = Background();
  OptionValues::animateDisabled = true;
  // With the option set, even a request to show is refused. valueA staying 0 also proves that the
  // immediate first step of the drift did not run.
  bg->Activation(true);
  EXPECT_FALSE(bg->gameObject->ActiveSelf());
  EXPECT_FALSE(bg->IsEnabled());
  FixedSteps(10);
  EXPECT_FALSE(bg->Animating());
  EXPECT_EQ(bg->valueA, 0.f);

  OptionValues::animateDisabled = false;
  bg->Activation(true);
  EXPECT_TRUE(bg->gameObject->ActiveSelf());
  EXPECT_TRUE(bg->IsEnabled());
  EXPECT_TRUE(bg->Animating());
  EXPECT_EQ(bg->GetComponent<SpriteRenderer>()->material, bg->mat);
  bg->Activation(false);  // shown or not, the component stays enabled while the option is on
  EXPECT_FALSE(bg->gameObject->ActiveSelf());
  EXPECT_TRUE(bg->IsEnabled());
}

TEST_F(EffectsTest, HidingEndsTheDriftAndShowingRandomisesAgain) {
  AnimateBackground* bg = Background();
  bg->Activation(true);
  const float angle = bg->mat->GetFloat("Angle");
  EXPECT_GE(angle, -45.f);
  EXPECT_LE(angle, 45.f);
  EXPECT_GE(bg->skipFrames, 1);
  EXPECT_LE(bg->skipFrames, 3);
  EXPECT_GE(bg->speedA, bg->speedARandom.first);
  EXPECT_LE(bg->speedA, bg->speedARandom.second);
  // Twelve is a multiple of every possible skipFrames (1, 2, 3), so a drift still running after
  // the hide would move the offset at least four times and break the equality below.
  FixedSteps(12);
  bg->Activation(false);
  EXPECT_FALSE(bg->Animating());
  const float held = bg->valueA;
  FixedSteps(12);
  EXPECT_EQ(bg->valueA, held);
  bg->Activation(true);
  EXPECT_TRUE(bg->Animating());
  EXPECT_NE(bg->mat->GetFloat("Angle"), angle);
  // The material colours follow color1 and color2, set again every fixed step.
  bg->mat->SetColor("Color1", Color::White());
  FixedSteps(1);
  // The white written straight into the material is gone after one fixed step. Lasting colour
  // changes therefore have to go through color1 and color2.
  EXPECT_EQ(bg->mat->GetColor("Color1"), bg->color1);
  EXPECT_EQ(bg->mat->GetColor("Color2"), bg->color2);
}

TEST_F(EffectsTest, OffsetsStepOnceAtOnceThenEverySkipFramesFixedSteps) {
  // All three passes share one engine and its random sequence, so each background draws its own
  // speed. That is why the first offset is compared with the drawn speedA and not with a constant.
  for (int skip = 1; skip <= 3; ++skip) {
    SCOPED_TRACE(skip);
    AnimateBackground* bg = Background();
    auto* watch = Object("Watch")->AddComponent<StepWatch>();
    watch->bg = bg;
    bg->Activation(true);
    const float first = bg->valueA;  // the step at once, at the drawn speed
    EXPECT_NEAR(first, bg->speedA / 300.f, 1e-6);
    // The routine reads both at every step and wait: fix them before the first fixed step.
    bg->skipFrames = skip;
    // One step moves the offset by speedA / 300, so 3 gives the 0.01 used below.
    bg->speedA = 3;
    FixedSteps(13);
    ASSERT_GE(watch->seen.size(), 13u);
    // The division k / skip is an integer one. With skip 3, entries 0 to 2 hold the first offset,
    // entry 3 is 0.01 higher and entry 12 is 0.04 higher.
    for (std::size_t k = 0; k < watch->seen.size(); ++k) {
      // Fixed step k + 1 begins after 1 + k / skip steps.
      EXPECT_NEAR(watch->seen[k], first + static_cast<float>(k / skip) * 0.01f, 1e-5) << "fixed step " << k + 1;
    }
    engine->Destroy(bg->gameObject);
    engine->Destroy(watch->gameObject);
    engine->Step();
  }
}

// A mesh background keeps its authored skipFrames; 0 must not spin the routine inside one step.
TEST_F(EffectsTest, MeshBackgroundWithZeroSkipFramesStepsOncePerFixedStep) {
  AnimateBackground* bg = Background();
  // isMesh, skipFrames and speedA are set before Activation because a mesh must keep them. The
  // expected 0.06 is six moves of 3 / 300, which a newly drawn speed would not give.
  bg->isMesh = true;
  bg->skipFrames = 0;
  bg->speedA = 3;
  bg->Activation(true);
  FixedSteps(5);
  EXPECT_NEAR(bg->valueA, 6 * 0.01f, 1e-5);  // once at once, then once a fixed step
  EXPECT_EQ(bg->GetComponent<SpriteRenderer>()->material, nullptr);  // a mesh keeps its own look
}

TEST_F(EffectsTest, OffsetsWrapAtTheEndsOfTheBand) {
  AnimateBackground* bg = Background();
  bg->speedA = bg->speedB = 3;
  const struct {
    bool outwards;
    float from, expected;
  } cases[] = {{false, 0.5f, 0.51f}, {false, 1.001f, 0.01f}, {false, 1.f, 1.01f},
               {true, 0.5f, 0.49f},  {true, -0.001f, 0.99f}, {true, 0.f, -0.01f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.outwards << " " << k.from);
    // StepOffsets is called directly, without activating the object, so each case is one isolated
    // move and the material must receive both offsets within that same call.
    bg->goingOutwards = k.outwards;
    bg->valueA = bg->valueB = k.from;
    bg->StepOffsets();
    EXPECT_NEAR(bg->valueA, k.expected, 1e-5);
    EXPECT_NEAR(bg->mat->GetFloat("Palette1OffsetX"), k.expected, 1e-5);
    EXPECT_NEAR(bg->mat->GetFloat("Palette2OffsetX"), k.expected, 1e-5);
  }
}

// ---------------------------------------------------------------- StartFade

class StartFadeTest : public EffectsTest {
protected:
  // Plain pointers into objects the engine owns. They must not be used once the object behind them
  // has been destroyed.
  struct Menu {
    StartFade* fade;
    UiImage *title, *button1, *button2;
    Button *b1, *b2;
    UiText* text;
  };
  // Builds a complete menu and runs one step, so the fade has already started, or been skipped,
  // when this returns. Tests that call it twice in one run get a second, separate canvas.
  Menu BuildMenu() {
    GameObject* canvas = Object("Canvas");
    canvas->AddComponent<Canvas>();
    const auto image = [&](const char* name) {
      GameObject* o = Object(name, canvas);
      o->AddComponent<RectTransform>();
      return o->AddComponent<UiImage>();
    };
    Menu m{};
    m.title = image("Title");
    m.button1 = image("StartTime");
    m.button2 = image("StartHits");
    m.b1 = m.button1->gameObject->AddComponent<Button>();
    m.b2 = m.button2->gameObject->AddComponent<Button>();
    // The buttons start disabled, so finding them enabled later proves that the fade did it.
    m.b1->SetEnabled(false);
    m.b2->SetEnabled(false);
    GameObject* t = Object("Text", canvas);
    t->AddComponent<RectTransform>();
    m.text = t->AddComponent<UiText>();
    m.fade = Object("Fade")->AddComponent<StartFade>();
    // These fields are filled after AddComponent but before the step below, which is when Start
    // reads them.
    m.fade->mainButtons = {m.b1, m.b2};
    m.fade->ojectName = m.title;
    m.fade->ojectButton1 = m.button1;
    m.fade->ojectButton2 = m.button2;
    m.fade->ojectTxt1 = m.text;
    m.fade->anim2 = {0.9f, 0.9f, 0.9f, 1};
    m.fade->anim3 = {0.2f, 0.6f, 0.9f, 1};
    m.fade->anim4 = {0.9f, 0.4f, 0.2f, 1};
    m.fade->anim5 = {1, 1, 1, 1};
    engine->Step();  // Start
    return m;
  }
};

TEST_F(StartFadeTest, FadesOnTheFirstShowingInARunOnly) {
  Menu m = BuildMenu();
  ASSERT_TRUE(m.fade->Fading());
  // Transparent, then the first pass at once.
  EXPECT_FLOAT_EQ(m.button2->color.a, 0.025f);
  EXPECT_FLOAT_EQ(m.text->color.a, 0.025f);
  EXPECT_FLOAT_EQ(m.title->color.a, 0.025f);
  EXPECT_FALSE(m.b2->IsEnabled());
  // Every 10 fixed steps each channel moves by 0.025: alpha 0 -> 1 takes 40 passes.
  FixedSteps(10 * 20);
  // 200 fixed steps add 20 passes to the immediate one: 21 x 0.025 = 0.525, inside the tolerance
  // around 0.5.
  EXPECT_NEAR(m.button2->color.a, 0.5f, 0.03f);
  EXPECT_FALSE(m.b1->IsEnabled());
  // This brings the total to 410 fixed steps, or 42 passes with the immediate one, just past the
  // 40 that alpha needs.
  FixedSteps(10 * 21);
  EXPECT_FALSE(m.fade->Fading());
  // Compared exactly: the channels must end on their target colours and not merely within one
  // 0.025 increment of them.
  EXPECT_EQ(m.button2->color, m.fade->anim4);
  EXPECT_EQ(m.button1->color, m.fade->anim3);
  EXPECT_EQ(m.text->color, m.fade->anim2);
  EXPECT_TRUE(m.b1->IsEnabled());
  EXPECT_TRUE(m.b2->IsEnabled());

  // Back to the game scene later in the same run: everything at once.
  engine->Destroy(m.fade->gameObject);
  engine->Step();
  Menu again = BuildMenu();
  EXPECT_FALSE(again.fade->Fading());
  EXPECT_TRUE(again.b1->IsEnabled());
  EXPECT_TRUE(again.b2->IsEnabled());
  EXPECT_EQ(again.button2->color, Color::White());  // untouched

  // A new run fades again.
  Relaunch();
  Menu third = BuildMenu();
  EXPECT_TRUE(third.fade->Fading());
}

TEST_F(StartFadeTest, NotWorkingShowsAtOnceAndLeavesTheFadeForLater) {
  GameObject* o = Object("Fade");
  // Kept inactive until working is false, so the component cannot start with its default. No
  // images, text or buttons are assigned, so this path has to cope without them.
  o->SetActive(false);
  auto* off = o->AddComponent<StartFade>();
  off->working = false;
  o->SetActive(true);
  engine->Step();
  EXPECT_FALSE(off->Fading());
  // The fade that was switched off did not use up the single fade of this run, so the next one
  // still plays.
  Menu m = BuildMenu();
  EXPECT_TRUE(m.fade->Fading());
}

// ---------------------------------------------------------------- ParticlesBackground

TEST_F(EffectsTest, ParticlesBackgroundWithFourSystemsUsesZeroToFiveAndNeverRepeatsAChoice) {
  auto* pb = Object("Particles")->AddComponent<ParticlesBackground>();
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 4; ++i) {
    systems.push_back(Object("System" + std::to_string(i))->AddComponent<ParticleSystem>());
    pb->particles.push_back(systems.back());
  }
  std::set<int> used;
  // run counts the steps taken under the current choice, including the step that made it. It is
  // reset on a fresh choice and incremented right after.
  int previous = pb->selected, choices = 0, run = 0;
  for (int i = 0; i < 4000; ++i) {
    // Everything is stopped before each step, so whatever plays afterwards was started by that
    // step alone.
    for (ParticleSystem* s : systems) s->Stop();
    // Read before Step: actual having reached target means that this step draws a new choice and a
    // new target.
    const bool fresh = pb->actual == pb->target;
    pb->Step();
    if (fresh) {
      EXPECT_NE(pb->selected, previous);
      // The first choice has no finished run before it, so lengths are checked from the second one
      // on.
      if (choices > 0) {
        EXPECT_GE(run, 15);
        EXPECT_LE(run, 39);
      }
      EXPECT_GE(pb->target, 15);
      EXPECT_LE(pb->target, 39);
      previous = pb->selected;
      ++choices;
      run = 0;
    }
    ++run;
    used.insert(pb->selected);
    const auto playing = [&](int k) { return systems[static_cast<std::size_t>(k)]->IsPlaying(); };
    // Choices 0 to 3 play the one system with that index. Choice 4 plays the pair 0 and 1, and
    // choice 5 the pair 2 and 3.
    switch (pb->selected) {
      case 4: EXPECT_TRUE(playing(0) && playing(1) && !playing(2) && !playing(3)); break;
      case 5: EXPECT_TRUE(playing(2) && playing(3) && !playing(0) && !playing(1)); break;
      default:
        for (int k = 0; k < 4; ++k) EXPECT_EQ(playing(k), k == pb->selected);
    }
  }
  // A choice lasts at most 39 steps, so 4000 steps make more than a hundred choices, ample for
  // each of the six to turn up.
  EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(EffectsTest, ParticlesBackgroundStopsItsSystemsThenPlaysEveryWaitingSeconds) {
  auto* pb = Object("Particles")->AddComponent<ParticlesBackground>();
  pb->waiting = 1;
  for (int i = 0; i < 4; ++i) {
    auto* s = Object("System" + std::to_string(i))->AddComponent<ParticleSystem>();
    s->Play();
    pb->particles.push_back(s);
  }
  engine->Step();  // Start: stops every system, then the first play
  EXPECT_EQ(pb->actual, 1);
  // The extra 0.05 s carries the run safely past the third wait: one play at the start plus three
  // makes 4.
  engine->RunFor(3.05);
  EXPECT_EQ(pb->actual, 4);
}

// ---------------------------------------------------------------- ColorBg

TEST_F(EffectsTest, ColorBgShowsThreeToSixMirroredShapes) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Reseeding per pass makes each one repeatable by itself, and the trace names the seed that
    // failed.
    engine->random.Seed(seed);
    GameObject* root = Object("Shapes");
    root->SetActive(false);
    auto* bg = root->AddComponent<ColorBg>();
    std::vector<GameObject*> shapes;
    for (int i = 0; i < 8; ++i) {
      shapes.push_back(Object("Shape", root));
      // Shapes start hidden, so those found active afterwards were shown by the component.
      shapes.back()->SetActive(false);
      bg->imgList.push_back(shapes.back());
    }
    root->SetActive(true);
    engine->Step();
    int shown = 0;
    for (GameObject* s : shapes) {
      if (!s->ActiveSelf()) continue;
      ++shown;
      // Mirroring may only flip the sign of an axis; the size stays 1.
      EXPECT_EQ(std::fabs(s->transform.LocalScale().x), 1.f);
      EXPECT_EQ(std::fabs(s->transform.LocalScale().y), 1.f);
    }
    EXPECT_GE(bg->genAmm, 3);
    EXPECT_LE(bg->genAmm, 6);
    // genAmm is an upper bound on the visible shapes, not their exact number: 5 with four showing
    // is accepted.
    EXPECT_LE(shown, bg->genAmm);
    EXPECT_GE(shown, 1);
    engine->Destroy(root);
  }
  // No images: nothing to count, and no endless passes.
  Object("Empty")->AddComponent<ColorBg>();
  engine->Step();
}

// ---------------------------------------------------------------- radial fills

TEST_F(EffectsTest, RadialAnimationRaisesTheCutoffOnceOverItsTime) {
  GameObject* o = Object("Ring");
  // Inactive until the material and timeToComplete are set, so the animation starts with both.
  o->SetActive(false);
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->material = std::make_shared<Material>();
  sprite->material->shader = MaterialShader::Cutoff;
  o->AddComponent<RadialAnimation>()->timeToComplete = 2;
  o->SetActive(true);
  engine->RunFor(1.0);
  EXPECT_NEAR(sprite->material->GetFloat("_Cutoff"), 0.5f, 0.02f);
  engine->RunFor(1.1);
  EXPECT_EQ(sprite->material->GetFloat("_Cutoff"), 1.f);
  // The animation has ended after 2.1 s of its 2. A value written by hand now has to survive,
  // which shows that the component no longer touches the material.
  sprite->material->SetFloat("_Cutoff", 0.3f);
  engine->RunFor(1.0);
  EXPECT_EQ(sprite->material->GetFloat("_Cutoff"), 0.3f);  // once only
}

TEST_F(EffectsTest, RadialImageAnimationRunsFillTextAndCallsAndRestartsEachKind) {
  GameObject* canvas = Object("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* o = Object("Wait", canvas);
  o->AddComponent<RectTransform>();
  auto* image = o->AddComponent<UiImage>();
  auto* text = o->AddComponent<UiText>();
  auto* anim = o->AddComponent<UIRadialImageAnimation>();
  engine->Step();
  anim->SetFill(0.3f);
  EXPECT_EQ(image->fillAmount, 0.3f);

  // The fill runs down from 1 to 0 over the given seconds, so it stands at 0.5 after 1 s of 2.
  // Fill, text and delayed call keep separate timers, and starting one leaves the others running.
  anim->StartAnimation(2);
  anim->TextAnimation(text, 3);
  EXPECT_EQ(image->fillAmount, 1.f);
  EXPECT_EQ(text->text, "WAIT\n3");
  int calls = 0;
  anim->RunAfter([&] { ++calls; }, 1);
  // The two callbacks add different amounts so the total tells them apart: 10 means only the
  // second ran, 1 only the first, 11 both.
  anim->RunAfter([&] { calls += 10; }, 1.5f);  // replaces the first
  engine->RunFor(1.0);
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(text->text, "WAIT\n2");
  EXPECT_EQ(calls, 0);
  anim->StartAnimation(4);  // restarts the fill
  EXPECT_EQ(image->fillAmount, 1.f);
  engine->RunFor(0.6);
  EXPECT_EQ(calls, 10);
  // The fill restarted at 1.0 s has now run 2.6 s of its 4, leaving 1 - 2.6 / 4 = 0.35. The text
  // countdown of 3 s ended on its own schedule, 3.6 s after it began.
  engine->RunFor(2.0);
  EXPECT_EQ(text->text, "WAIT\n0");
  EXPECT_NEAR(image->fillAmount, 0.35f, 0.02f);

  // Seconds are rounded to the nearest whole number with halves going up, so 2.5 gives 3 where
  // rounding to even would give 2. Thousands are grouped with a comma.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{2.5f, "WAIT\n3"}, {2.49f, "WAIT\n2"}, {0, "WAIT\n0"}, {1234.4f, "WAIT\n1,234"}};
  for (const auto& k : cases) EXPECT_EQ(UIRadialImageAnimation::WaitText(k.seconds), k.text);
}

// ---------------------------------------------------------------- small components

TEST_F(EffectsTest, MapScrollMovesOnlyWhenItsPlaceChanges) {
  auto* scroll = Object("Map")->AddComponent<CameraMapScroll>();
  engine->Step();
  EXPECT_EQ(scroll->transform->Position(), (Vector3{0, 50, -250}));
  // Moved by hand to show that the component compares its own inputs and does not rewrite the
  // transform every frame.
  scroll->transform->SetPosition({1, 2, 3});
  engine->Step();
  EXPECT_EQ(scroll->transform->Position(), (Vector3{1, 2, 3}));  // unchanged p: left alone
  scroll->forceUpdate = true;
  engine->Step();
  EXPECT_EQ(scroll->transform->Position(), (Vector3{0, 50, -250}));
  scroll->isX = false;
  scroll->position = 0.5f;
  engine->Step();
  EXPECT_EQ(scroll->transform->Position(), (Vector3{0, -27.5f, -13}));
}

TEST_F(EffectsTest, ScrollingTextureSetsTheOffsetThenAdvancesIt) {
  auto* scroll = Object("Scroll")->AddComponent<ScrollingTexture>();
  auto m = std::make_shared<Material>();
  // The two vectors are the scroll speed and the starting offset.
  scroll->materials.push_back({m, "_BaseMap", {10, -5}, {0.5f, 0}});
  engine->Step();
  EXPECT_EQ(m->GetTextureOffset("_BaseMap"), (Vector2{0.5f, 0}));
  engine->Step();
  // The second frame adds the speed times 0.01 to the starting offset: 0.5 + 10 x 0.01 = 0.6 and 0
  // - 5 x 0.01 = -0.05. The first frame shows the start unchanged.
  EXPECT_NEAR(m->GetTextureOffset("_BaseMap").x, 0.6f, 1e-6);
  EXPECT_NEAR(m->GetTextureOffset("_BaseMap").y, -0.05f, 1e-6);
  // On a gradient the texture offset shifts both palettes.
  m->shader = MaterialShader::Gradient;
  m->SetColor("Color1", Color::Black());
  m->SetColor("Color2", Color::White());
  m->SetTextureOffset("_BaseMap", {0.5f, 0});
  EXPECT_NEAR(RendererDevice::GradientColor(*m, 0).r, 1.f, 1e-5);
}

TEST_F(EffectsTest, CurveCounterReachesItsTargetWithAFloorOnTheCurve) {
  auto* counter = Object("Counter")->AddComponent<TowardsCurveTwo>();
  // A curve that is zero throughout would never advance the counter, so this is the case that
  // needs the floor. Count raises the keys in place, as the check on keys[0] shows.
  counter->curve = AnimationCurve({{0, 0}, {1, 0}});  // raised to 0.015 everywhere
  counter->Count(0, 100);
  EXPECT_EQ(counter->curve.keys[0].value, TowardsCurveTwo::minimumKey);
  // Each fixed step adds 0.015 x (20 + 100 / 20) = 0.375.
  FixedSteps(4);
  EXPECT_NEAR(counter->Current(), 1.5f, 1e-4);
  // At 0.375 a step, 300 steps would add 112.5, more than the 98.5 still missing. Ending at
  // exactly 100 shows that the counter stops on its target.
  FixedSteps(300);
  EXPECT_EQ(counter->Current(), 100.f);
  EXPECT_FALSE(counter->Counting());
}

TEST_F(EffectsTest, LeanAnimationsWalkTheirKeyframesAndWrap) {
  auto* spot = Object("Spot")->AddComponent<LeanSpotAnimations>();
  // Each keyframe is a position and the seconds it lasts, so a full round takes 0.75 s.
  spot->keyFrames = {{{0, 0, 0}, 0.5f}, {{1, 0, 0}, 0.25f}, {{2, 0, 0}, 0}};
  engine->RunFor(0.55);
  EXPECT_EQ(spot->Current(), 1);
  // The total of 0.8 s is past the whole round. The last keyframe has no duration, so it is passed
  // without being seen as Current, and the walk is back at the first.
  engine->RunFor(0.25);
  EXPECT_EQ(spot->Current(), 0);  // through the zero-length one and round again
  EXPECT_EQ(spot->transform->Position(), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace inward
