/*
 * Checks how OColorSwift drifts its targets through a palette, and how CanvasColorControl swaps
 * that palette while the drift is running. The Drift fixture leaves the drifter's object inactive
 * until a test has set speed, time and targets, because enabling it shows the first colour and
 * starts the cycle. Tests then step whole frames and read the colour of a sprite that sits on a
 * separate object. Switch builds on Drift with two palettes and is already active and running when
 * its constructor ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "toolkit/CanvasColorControl.h"
#include "toolkit/OColorSwift.h"

namespace inward {
namespace {

// The four colours all differ, so a colour read from the sprite identifies its palette entry.
const Color kA{0.1f, 0.1f, 0.1f, 1}, kB{0.5f, 0.2f, 0.9f, 1}, kC{0.9f, 0.8f, 0.0f, 1}, kD{0.3f, 0.7f, 0.4f, 1};

// Compares with a small tolerance, for colours that are the sum of many small float steps. Tests
// in which a colour is reached in one frame compare exactly instead.
void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

// A drifter on an object of its own over one sprite, configured before it becomes active (as a
// template is), so its lifecycle runs on the finished set-up.
struct Drift {
  Engine engine;
  GameObject* object;
  OColorSwift* drift;
  SpriteRenderer* sprite;

  // The default frame of 0.125 s is exact in binary, so times add up without rounding: 0.5 s is
  // four frames and 0.25 s is two.
  explicit Drift(std::vector<Color> colors, bool random, double frame = 0.125) : engine(Options(frame)) {
    object = engine.ActiveScene().CreateObject("sky");
    object->SetActive(false);
    // The sprite has its own active object, since the drifter's object is inactive during set-up
    // and targets on inactive objects are not painted.
    sprite = engine.ActiveScene().CreateObject("tile")->AddComponent<SpriteRenderer>();
    drift = object->AddComponent<OColorSwift>();
    drift->colors = std::move(colors);
    drift->random = random;
    drift->targetSprite.push_back(sprite);
  }
  static EngineOptions Options(double frame) {
    EngineOptions o;
    o.headlessFrameDelta = frame;
    o.seed = 7;
    return o;
  }
  // The colours the sprite shows, one per frame, with repeats of the same colour dropped.
  std::vector<Color> Shown(int frames) {
    std::vector<Color> out;
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      if (out.empty() || !(out.back() == sprite->color)) out.push_back(sprite->color);
    }
    return out;
  }
};

// Three colours are shown as indexes 0, 2, 0, 1, 2, 0. With two colours index 2 does not exist and
// the cycle goes to 0, which is already on screen, so the dropped repeat leaves kA, kB, kA, kB.
TEST(OColorSwiftTest, CyclicOrderShowsTheFirstColourThenApproachesFromIndexTwo) {
  struct Case {
    std::vector<Color> colors;
    std::vector<Color> shown;
  } cases[] = {
      {{kA, kB, kC}, {kA, kC, kA, kB, kC, kA}},
      {{kA, kB, kC, kD}, {kA, kC, kD, kA, kB, kC}},
      {{kA, kB}, {kA, kB, kA, kB}},  // index 0 is approached first: it is already shown
      {{kA}, {kA}},
  };
  for (const Case& c : cases) {
    Drift d(c.colors, false);
    // 6000 / 200 / 30 is 1, the full range of a channel.
    d.drift->betweenSpeed = 6000;  // a whole channel per frame: each colour is reached at once
    d.drift->betweenTime = 0.5f;
    d.object->SetActive(true);
    EXPECT_EQ(d.sprite->color, c.colors[0]) << "shown on enable, before the first frame";
    // Four frames of 0.125 s fill one betweenTime of 0.5 s, so this runs four frames for each
    // expected colour. Any surplus is cut off below, while a list that is too short stays short
    // and fails the comparison.
    std::vector<Color> shown = d.Shown(4 * static_cast<int>(c.shown.size()));
    shown.resize(std::min(shown.size(), c.shown.size()));
    EXPECT_EQ(shown, c.shown) << c.colors.size() << " colours";
  }
}

TEST(OColorSwiftTest, EveryActiveTargetKindStepsByBetweenSpeedPerFrameForBetweenTimeSeconds) {
  Drift d({Color::Black(), kB, Color::White()}, false);
  d.drift->betweenSpeed = 60;  // 60 / 200 / 30 = 0.01 per channel per frame
  // 100 s is far longer than the 23 frames run here, so the drift stays on its first goal
  // throughout.
  d.drift->betweenTime = 100;
  Engine& e = d.engine;
  auto* image = e.ActiveScene().CreateObject("image")->AddComponent<UiImage>();
  auto* text = e.ActiveScene().CreateObject("text")->AddComponent<UiText>();
  auto* world = e.ActiveScene().CreateObject("label")->AddComponent<WorldText>();
  auto* camera = e.ActiveScene().CreateObject("camera")->AddComponent<Camera>();
  auto* hidden = e.ActiveScene().CreateObject("hidden")->AddComponent<SpriteRenderer>();
  hidden->gameObject->SetActive(false);
  hidden->color = kD;
  d.drift->targetImage.push_back(image);
  d.drift->targetText.push_back(text);
  d.drift->targetWorldText.push_back(world);
  d.drift->targetCamera.push_back(camera);
  d.drift->targetSprite.push_back(hidden);
  d.drift->targetSprite.push_back(nullptr);  // an unset slot is skipped
  d.object->SetActive(true);
  // A few frames pass before measuring, so that start-up does not count towards the distance.
  for (int i = 0; i < 3; ++i) e.Step();
  const float before = d.sprite->color.r;
  for (int i = 0; i < 20; ++i) e.Step();
  // From black at 0.01 a frame, white is 100 frames away. After 23 frames the sprite is still on
  // its way, and the difference is purely the step size.
  EXPECT_NEAR(d.sprite->color.r - before, 0.2f, 1e-4f) << "20 frames of 0.01 toward white (index 2)";
  EXPECT_EQ(d.drift->oldColorInt, 2);
  ExpectColor(d.drift->newColor, Color::White(), "newColor");
  for (Color c : {image->color, text->color, world->color, camera->backgroundColor})
    ExpectColor(c, d.sprite->color, "every kind drifts alike");
  EXPECT_EQ(hidden->color, kD) << "an object inactive in itself is not touched";
}

// A pass of 0.25 s lasts two frames, so 400 frames hold 200 passes. The count comes out at exactly
// 200 only if every pass draws an index different from the one before.
TEST(OColorSwiftTest, RandomOrderNeverRepeatsAColourAndStaysInThePalette) {
  Drift d({kA, kB, kC}, true);
  d.drift->betweenSpeed = 6000;
  d.drift->betweenTime = 0.25f;
  d.object->SetActive(true);
  int last = d.drift->oldColorInt;
  int changes = 0;
  for (int i = 0; i < 400; ++i) {
    d.engine.Step();
    const int now = d.drift->oldColorInt;
    ASSERT_GE(now, 0);
    ASSERT_LT(now, 3);
    if (now != last) ++changes;
    const Color shown = d.sprite->color;
    // At this speed a colour is reached within its first frame, so no blend between two entries is
    // ever seen.
    EXPECT_TRUE(shown == kA || shown == kB || shown == kC);
    last = now;
  }
  EXPECT_EQ(changes, 200) << "one new colour every pass of two frames";
}

TEST(OColorSwiftTest, DegeneratePalettesNeitherHangNorCrash) {
  {  // one colour in random order: there is no other to draw
    Drift d({kB}, true);
    d.object->SetActive(true);
    for (int i = 0; i < 30; ++i) d.engine.Step();
    EXPECT_EQ(d.sprite->color, kB);
  }
  {  // an empty palette: logged once, nothing painted
    LogCapture log;
    Drift d({}, true);
    // A colour set beforehand makes any painting from the empty palette visible.
    d.sprite->color = kD;
    d.object->SetActive(true);
    for (int i = 0; i < 30; ++i) d.engine.Step();
    EXPECT_EQ(d.sprite->color, kD);
    EXPECT_EQ(log.Count("the palette is empty"), 1);
  }
  {  // a stale index from a larger palette in cyclic order goes back to the first colour
    Drift d({kA, kB}, false);
    d.drift->betweenSpeed = 6000;
    d.object->SetActive(true);
    d.engine.Step();
    d.drift->oldColorInt = 9;
    d.drift->ResetStart();
    // Set once more because ResetStart may change the index. The first 9 tests the reset with a
    // stale index, the second tests the drift's next choice.
    d.drift->oldColorInt = 9;
    for (int i = 0; i < 3; ++i) d.engine.Step();
    EXPECT_EQ(d.drift->oldColorInt, 0);
  }
}

TEST(OColorSwiftTest, StopShowsTheFirstColourAndNeverDrifts) {
  Drift d({kA, kB, kC}, false);
  // Set before activation, since enabling is what would start the drift. The first colour is still
  // painted.
  d.drift->stop = true;
  d.drift->betweenSpeed = 6000;
  d.object->SetActive(true);
  EXPECT_EQ(d.Shown(40), std::vector<Color>{kA});
  EXPECT_FALSE(d.drift->Drift().IsActive());
}

// Six frames are 0.75 s, so the drift is past its first goal when it is switched off. Enabling
// again has to paint kA at once, without waiting for a frame.
TEST(OColorSwiftTest, EnablingAgainShowsTheFirstColourAndRestartsTheDrift) {
  Drift d({kA, kB, kC}, false);
  d.drift->betweenSpeed = 6000;
  d.drift->betweenTime = 0.5f;
  d.object->SetActive(true);
  for (int i = 0; i < 6; ++i) d.engine.Step();  // well into the drift
  d.drift->SetEnabled(false);
  d.drift->SetEnabled(true);
  EXPECT_EQ(d.sprite->color, kA);
  // Twelve frames are three passes of 0.5 s. kA is missing at the front because the first frame
  // already arrives at kC.
  std::vector<Color> shown = d.Shown(12);
  EXPECT_EQ(shown, (std::vector<Color>{kC, kA, kB})) << "the cycle starts over from index 2";
}

// A speed of 3 moves a channel by 3 / 30 = 0.1. At 30 the step is 1, far more than the 0.05 that
// is left, and the channel stops at the end value.
TEST(OColorSwiftTest, ColourStepsMoveEachChannelWithoutOvershoot) {
  ExpectColor(OColorSwift::ColorChange({0, 1, 0.5f, 1}, {1, 0, 0.5f, 0}, 3), {0.1f, 0.9f, 0.5f, 0.9f}, "speed / 30");
  ExpectColor(OColorSwift::ColorChange({0.95f, 0, 0, 1}, {1, 0, 0, 1}, 30), {1, 0, 0, 1}, "lands on the end");
}

// The palette switch of the canvas colour control.
struct Switch : Drift {
  CanvasColorControl* control;
  Switch() : Drift({kA, kB}, false) {
    drift->betweenSpeed = 6000;
    drift->betweenTime = 0.5f;
    control = object->AddComponent<CanvasColorControl>();
    control->target = drift;
    // Each palette is a name, its colours, betweenTime, betweenSpeed and random, in that order.
    control->colors = {{"calm", {kA, kB}, 0.5f, 6000, false}, {"alarm", {kC, kD, kB}, 0.25f, 5000, false}};
    object->SetActive(true);
    // The drift is under way before a test switches, so the switch has to replace a running cycle.
    for (int i = 0; i < 3; ++i) engine.Step();
  }
};

TEST(OColorSwiftTest, CanvasColorControlSwitchesToAValidPaletteAndRestartsFromItsFirstColour) {
  Switch s;
  s.control->SetNewColorValues(1);
  EXPECT_EQ(s.control->lastColorValue, 1);
  EXPECT_EQ(s.drift->colors, (std::vector<Color>{kC, kD, kB}));
  EXPECT_EQ(s.drift->betweenTime, 0.25f);
  EXPECT_EQ(s.drift->betweenSpeed, 5000);
  EXPECT_FALSE(s.drift->random);
  EXPECT_EQ(s.sprite->color, kC) << "first colour of the new palette at once";
  // At 5000 a frame moves a channel by about 0.83, less than the 0.9 that blue needs from kC to
  // kB, so a blend would show up in the list.
  s.drift->betweenSpeed = 6000;  // each colour reached in one frame, to read the order
  // The new betweenTime of 0.25 s is two frames, which makes eight frames enough for four colours.
  std::vector<Color> shown = s.Shown(8);
  shown.resize(std::min<std::size_t>(shown.size(), 4));
  EXPECT_EQ(shown, (std::vector<Color>{kB, kC, kD, kB})) << "the drift restarts on the new palette, from index 2";
}

// With two palettes, 2 is the first index past the end. A refused switch leaves the last index,
// the palette and the colour on screen as they were, and logs the number.
TEST(OColorSwiftTest, CanvasColorControlIgnoresBadPaletteIndexesAndAMissingTarget) {
  for (int bad : {-1, 2, 99}) {
    Switch s;
    LogCapture log;
    const Color before = s.sprite->color;
    s.control->SetNewColorValues(bad);
    EXPECT_EQ(s.control->lastColorValue, 0) << bad;
    EXPECT_EQ(s.drift->colors, (std::vector<Color>{kA, kB})) << bad;
    EXPECT_EQ(s.sprite->color, before) << bad;
    EXPECT_TRUE(log.Contains("no palette " + std::to_string(bad))) << bad;
  }
  Switch s;
  LogCapture log;
  // Index 1 is valid, so the missing target alone is the reason for refusing, and the last index
  // has to stay at 0 here too.
  s.control->target = nullptr;
  s.control->SetNewColorValues(1);
  EXPECT_EQ(s.control->lastColorValue, 0);
  EXPECT_TRUE(log.Contains("no palette drifter"));
}

}  // namespace
}  // namespace inward
