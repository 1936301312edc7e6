/*
 * Checks the interface layer from layout to clicks, mostly by rendering a small scene off screen
 * and reading pixels back. Fixtures build a canvas with widgets under it; a test then changes
 * component fields and either renders a picture, asks a RectTransform for its screen rectangle, or
 * queues pointer events and steps the engine so that buttons react. Field changes show in the next
 * picture without a step, whereas queued pointer events need one. Rich text parsing is checked on
 * its own, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/io/Debug.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRichText.h"
#include "platform/ui/UiText.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

using test::PixelIs;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// A canvas over a 540 x 960 picture with a black camera behind it.
class UiFixture : public test::RenderFixture {
protected:
  // Later fixtures that override this have to call it first, because Widget and the canvas
  // settings depend on the objects made here.
  void SetUp() override {
    SetUpScene(540, 960);
    canvasObject = engine.ActiveScene().CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // A child of `parent` (the canvas by default) with a RectTransform placed at `anchor`.
  GameObject* Widget(const std::string& name, Vector2 anchor, Vector2 size, Vector2 position = {}, GameObject* parent = nullptr) {
    // Without a parent the widget goes under the canvas, and a later sibling is drawn over an
    // earlier one where they overlap.
    GameObject* o = engine.ActiveScene().CreateObject(name, parent ? parent : canvasObject);
    o->AddComponent<RectTransform>()->Place(anchor, size, position);
    return o;
  }
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// ---------------------------------------------------------------- layout

TEST(UiCanvasTest, ScaleFollowsWidthHeightOrBoth) {
  Engine engine;
  // The square picture makes the two ratios differ; the fixture's 540 x 960 has the same shape as
  // 1080 x 1920 and would give 0.5 for each match value.
  Renderer::Current().SetOffscreenSize(1080, 1080);
  Canvas* c = engine.ActiveScene().CreateObject("c")->AddComponent<Canvas>();
  const struct {
    // At 0.5 the result is sqrt(1 x 0.5625) = 0.75; a plain average would give 0.78125, far
    // outside the tolerance.
    float match, expected;
  } cases[] = {{0, 1.f}, {1, 0.5625f}, {0.5f, 0.75f}};  // 1080/1080 and 1080/1920, and their geometric mean
  for (const auto& k : cases) {
    SCOPED_TRACE(k.match);
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->ScaleFactor(), k.expected, 1e-5);
  }
  c->scaleWithScreenSize = false;
  EXPECT_FLOAT_EQ(c->ScaleFactor(), 1.f);
  // With scaling off a canvas unit is one pixel, so the canvas is as wide as the picture.
  EXPECT_FLOAT_EQ(c->Size().x, 1080.f);
}

TEST_F(UiFixture, RectTransformsResolveAnchorsPivotsAndTransforms) {
  // 540 x 960 against 1080 x 1920: half a pixel per canvas unit whatever the match.
  GameObject* centred = Widget("centred", {0.5f, 0.5f}, {200, 100});
  GameObject* stretched = Widget("stretched", {0, 0}, {});
  stretched->GetComponent<RectTransform>()->Stretch();
  stretched->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};  // the shrink splits evenly
  // A stretched rect adds sizeDelta to its parent's size: 100 units less is 50 pixels, 25 on each
  // side, which leaves 490 x 910 starting at (25, 25).
  stretched->GetComponent<RectTransform>()->sizeDelta = {-100, -100};
  // Place makes the anchor the pivot as well, so the widget's own top-left corner sits at the
  // offset. (10, -20) units is (5, -10) pixels, which puts the top at 950 and the bottom at 925.
  GameObject* corner = Widget("corner", {0, 1}, {100, 50}, {10, -20});
  GameObject* panel = Widget("panel", {0.5f, 0.5f}, {400, 400});
  // Anchors resolve against the direct parent: the panel covers 170..370 x 380..580 in pixels, and
  // a 50-pixel square in its top-right corner starts at (320, 530).
  GameObject* inPanel = Widget("inPanel", {1, 1}, {100, 100}, {}, panel);
  GameObject* grown = Widget("grown", {0.5f, 0}, {100, 100}, {0, 100});
  // Scaling works about the pivot, here the bottom centre: the width grows from 50 to 100 pixels
  // around x = 270, giving 220..320, while the bottom stays at 50.
  grown->transform.SetLocalScale({2, 1, 1});
  GameObject* moved = Widget("moved", {0.5f, 0.5f}, {100, 100});
  moved->transform.SetLocalPosition({40, 0, 0});  // transform offsets add to the anchored position

  const struct {
    GameObject* o;
    Rect expected;  // screen pixels
  } cases[] = {
      {centred, {220, 455, 100, 50}},
      {stretched, {25, 25, 490, 910}},
      {corner, {5, 925, 50, 25}},
      {inPanel, {320, 530, 50, 50}},
      {grown, {220, 50, 100, 50}},
      {moved, {265, 455, 50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.o->name);
    const Rect r = c.o->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
  }
  GameObject* turned = Widget("turned", {0.5f, 0.5f}, {200, 20});
  // The rect is 100 x 10 pixels around (270, 480). Upright it covers 265..275 x 430..530, so (270,
  // 525) comes in and (300, 480), which it covered before the turn, drops out.
  turned->transform.SetLocalRotation(90);
  auto* rt = turned->GetComponent<RectTransform>();
  EXPECT_TRUE(rt->ContainsScreenPoint({270, 525})) << "turned upright, it reaches 50 pixels up";
  EXPECT_FALSE(rt->ContainsScreenPoint({300, 480})) << "and no longer sideways";

  GameObject* loose = engine.ActiveScene().CreateObject("loose");
  EXPECT_FALSE(loose->AddComponent<RectTransform>()->ComputeSpace().valid) << "not under a canvas";
}

// ---------------------------------------------------------------- images

TEST_F(UiFixture, FilledImagesShowTheirFractionOnly) {
  canvas->scaleWithScreenSize = false;  // canvas units are pixels
  GameObject* o = Widget("bar", {0, 0}, {200, 200}, {150, 150});
  o->GetComponent<RectTransform>()->pivot = {0, 0};  // covers screen 150..350 both ways
  auto* image = o->AddComponent<UiImage>();
  image->color = kRed;
  image->type = ImageType::Filled;

  struct Case {
    const char* what;
    FillMethod method;
    // The meaning depends on the method: 0 and 1 are left and right for horizontal fills, bottom
    // and top for vertical ones, while radial fills use 0 for the bottom and 2 for the top.
    int origin;
    // Only the radial cases vary this.
    bool clockwise;
    float amount;
    // Measured from the lower-left corner, so (0.3, 0.5) is the pixel (150 + 60, 150 + 100) =
    // (210, 250). Each list holds points that must be red or black respectively.
    std::vector<Vector2> filled, empty;  // fractions of the rect
  };
  // The points sit close to the fill's edge where that tells most. A quarter from the left covers
  // x = 150..200, so 0.2 (190) is red and 0.3 (210) black. Three quarters clockwise from the top
  // pass through the upper right, lower right and lower left, leaving only the upper left empty.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {{0.05f, 0.5f}, {0.2f, 0.9f}}, {{0.3f, 0.5f}, {0.9f, 0.5f}}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {{0.8f, 0.5f}, {0.95f, 0.1f}}, {{0.7f, 0.5f}, {0.1f, 0.5f}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.6f, {{0.5f, 0.1f}, {0.5f, 0.55f}}, {{0.5f, 0.65f}, {0.5f, 0.95f}}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {{0.5f, 0.9f}}, {{0.5f, 0.4f}}},
      // From the bottom, clockwise on screen: the first quarter is the lower-left one.
      {"radial quarter clockwise", FillMethod::Radial360, 0, true, 0.25f, {{0.2f, 0.2f}, {0.45f, 0.1f}}, {{0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}}},
      {"radial quarter anticlockwise", FillMethod::Radial360, 0, false, 0.25f, {{0.8f, 0.2f}}, {{0.2f, 0.2f}, {0.8f, 0.8f}}},
      {"radial three quarters from the top", FillMethod::Radial360, 2, true, 0.75f, {{0.8f, 0.8f}, {0.8f, 0.2f}, {0.2f, 0.2f}}, {{0.2f, 0.8f}}},
      {"radial nothing", FillMethod::Radial360, 0, true, 0.f, {}, {{0.5f, 0.1f}, {0.2f, 0.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    // One picture serves all points of a case; it has to be taken after the four fill fields are
    // set.
    const Picture p = renderer->RenderPicture();
    for (Vector2 f : c.filled) EXPECT_TRUE(PixelIs(p, Vector2{150, 150} + f * 200.f, kRed));
    for (Vector2 f : c.empty) EXPECT_TRUE(PixelIs(p, Vector2{150, 150} + f * 200.f, kBlack));
  }
  image->type = ImageType::Simple;
  image->fillAmount = 0.1f;
  // (340, 340) is near the upper-right corner, which a tenth of a radial fill from the bottom
  // would leave black, so red proves that the amount is not used.
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), {340, 340}, kRed)) << "a simple image ignores the fill";
}

TEST_F(UiFixture, CanvasesDrawOverTheWorldInSortingOrder) {
  canvas->scaleWithScreenSize = false;
  auto* under = Widget("under", {0.5f, 0.5f}, {100, 100})->AddComponent<UiImage>();
  under->color = kRed;
  GameObject* second = engine.ActiveScene().CreateObject("Canvas2");
  Canvas* top = second->AddComponent<Canvas>();
  top->scaleWithScreenSize = false;
  // The second canvas was created later, so creation order alone would put its blue square on top.
  // The negative order has to win over that and leave the red one visible.
  top->sortingOrder = -1;
  auto* over = Widget("over", {0.5f, 0.5f}, {100, 100}, {}, second)->AddComponent<UiImage>();
  over->color = {0, 0, 1, 1};
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), {270, 480}, kRed)) << "the lower sorting order draws first";
  top->sortingOrder = 1;
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), {270, 480}, {0, 0, 1, 1}));
}

// ---------------------------------------------------------------- buttons

class UiButtonTest : public UiFixture {
protected:
  void SetUp() override {
    // The base set-up makes the canvas that the next lines use.
    UiFixture::SetUp();
    canvas->scaleWithScreenSize = false;
    GameObject* o = Widget("StartTime", {0.5f, 0.5f}, {200, 100});  // screen 170..370 x 430..530
    image = o->AddComponent<UiImage>();
    button = o->AddComponent<Button>();
    // Clicks are counted in the fixture and add up over a whole test, so a test either resets the
    // count or expects the running total.
    button->onClick.AddListener([this] { ++clicks; });
    input = &Input::Current();
  }
  // Plays a press, a move and a release on three consecutive frames, starting with the next one,
  // then steps one idle frame. With frameCount at 4 the events fall on frames 5, 6 and 7 and the
  // call returns after frame 8 with nothing left queued, so taps can follow one another.
  void Tap(Vector2 press, Vector2 release) {
    const std::uint64_t f = engine.time.frameCount + 1;
    input->QueueAtFrame(f, InputEvent::Down(press));
    input->QueueAtFrame(f + 1, InputEvent::Move(release));
    input->QueueAtFrame(f + 2, InputEvent::Up(release));
    for (int i = 0; i < 4; ++i) engine.Step();
  }
  UiImage* image = nullptr;
  Button* button = nullptr;
  Input* input = nullptr;
  int clicks = 0;
};

TEST_F(UiButtonTest, ClickNeedsPressAndReleaseOnAnInteractableButton) {
  // The button covers 170..370 x 430..530: (360, 440) is just inside its lower-right corner and
  // (400, 480) is 30 pixels past its right edge.
  const Vector2 inside{270, 480}, alsoInside{360, 440}, outside{400, 480};
  struct Case {
    const char* what;
    Vector2 press, release;
    bool interactable;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", inside, alsoInside, true, 1},
      {"released outside", inside, outside, true, 0},
      {"pressed outside, released inside", outside, inside, true, 0},
      {"not interactable", inside, inside, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    // The cases share one button, so the flag and the count are set afresh for each.
    button->interactable = c.interactable;
    Tap(c.press, c.release);
    EXPECT_EQ(clicks, c.clicks);
  }
  button->interactable = true;
  clicks = 0;
  const std::uint64_t f = engine.time.frameCount + 1;
  input->QueueAtFrame(f, InputEvent::Down(inside));
  input->QueueAtFrame(f, InputEvent::Up(inside));
  engine.Step();
  // Only one step was made, so the click arrives in the very frame of the release.
  EXPECT_EQ(clicks, 1) << "a press and release in one frame is a click too";
}

TEST_F(UiButtonTest, StateIsWorkedOutBeforeUpdateAndTintsTheTargetGraphic) {
  struct Watcher : Component {
    Button* b = nullptr;
    std::vector<SelectionState> seen;
    // Reading the state from Update, not after Step, is what shows that it is already settled when
    // game code runs.
    void Update() override { seen.push_back(b->CurrentState()); }
  };
  auto* w = engine.ActiveScene().CreateObject("watcher")->AddComponent<Watcher>();
  w->b = button;
  EXPECT_EQ(button->TargetGraphic(), image);
  const std::uint64_t f = engine.time.frameCount + 1;
  input->QueueAtFrame(f, InputEvent::Down({270, 480}));
  input->QueueAtFrame(f + 1, InputEvent::Move({500, 900}));
  input->QueueAtFrame(f + 2, InputEvent::Move({270, 480}));
  input->QueueAtFrame(f + 3, InputEvent::Up({270, 480}));
  for (int i = 0; i < 4; ++i) engine.Step();
  // Leaving the button while holding shows Normal, and coming back shows Pressed again. After the
  // release the pointer still rests on it, hence Highlighted. The excursion does not cancel the
  // click, as both the press and the release were inside.
  EXPECT_EQ(w->seen, (std::vector<SelectionState>{SelectionState::Pressed, SelectionState::Normal, SelectionState::Pressed,
                                                   SelectionState::Highlighted}));
  EXPECT_EQ(clicks, 1);

  // A white image takes the tint unchanged, so the pixel can be compared with the state's colour
  // directly.
  image->color = {1, 1, 1, 1};
  button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  input->QueueAtFrame(engine.time.frameCount + 1, InputEvent::Down({270, 480}));
  engine.Step();
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), {270, 480}, {0.5f, 0.5f, 0.5f, 1}));
  // The button is still held here: being disabled outranks being pressed, and the new tint shows
  // without another step.
  button->interactable = false;
  button->colors.disabledColor = {0.2f, 0.2f, 0.2f, 1};
  EXPECT_TRUE(PixelIs(renderer->RenderPicture(), {270, 480}, {0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(UiButtonTest, TopmostGraphicTakesThePointerAndClicksBubbleToTheButton) {
  GameObject* label = Widget("Label", {0.5f, 0.5f}, {200, 100}, {}, button->gameObject);
  auto* text = label->AddComponent<UiText>();
  text->text = "GO";
  // Lets the label take the pointer in place of the button's image beneath it. It has no button
  // itself, so the click must climb to its parent.
  text->raycastTarget = true;
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 1) << "a press on the button's own label is the button's";

  // A child of the canvas, not of the button, so a press on it finds no button above it. It covers
  // 220..320 x 430..530, which leaves the button's outer parts, such as (350, 440), free.
  GameObject* cover = Widget("Cover", {0.5f, 0.5f}, {100, 100});
  auto* coverImage = cover->AddComponent<UiImage>();
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 1) << "an image on top blocks the button";
  EXPECT_EQ(UiEventSystem::Current().RaycastGraphic({270, 480}), coverImage);
  Tap({350, 440}, {350, 440});
  EXPECT_EQ(clicks, 2) << "beside the cover the button still works";
  // With this off the pointer passes through the image, although it is still drawn on top.
  coverImage->raycastTarget = false;
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiButtonTest, FindByNameAndClickForTheBot) {
  EXPECT_EQ(Button::FindByName("StartTime"), button);
  EXPECT_EQ(Button::FindByName("Nope"), nullptr);
  // Clicks by name run the listeners at once, with no pointer event and no engine step.
  EXPECT_TRUE(Button::ClickByName("StartTime"));
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  button->interactable = true;
  button->gameObject->SetActive(false);
  EXPECT_EQ(Button::FindByName("StartTime"), nullptr);
  // The second argument includes inactive objects, which the plain search passes over.
  EXPECT_EQ(Button::FindByName("StartTime", true), button);
  EXPECT_FALSE(button->Click()) << "an inactive button does not click";
  button->gameObject->SetActive(true);

  // A listener that rebinds the button's actions does not disturb the click in progress.
  button->onClick.RemoveAllListeners();
  int first = 0, second = 0;
  // The listener replaces itself while it is being called. The first click must run only the old
  // one and the second only the new one; were the new one also run in the click that added it,
  // second would end at 2.
  button->onClick.AddListener([&] {
    ++first;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++second; });
  });
  button->Click();
  button->Click();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------- rich text

TEST(UiRichTextTest, TagsSplitTextIntoStyledRuns) {
  const Color red{1, 0, 0, 1};
  // The default size matches the base size of 40 given to Parse below, so a run without size tags
  // needs no size here.
  const auto run = [](std::string text, float size = 40) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    return r;
  };
  const auto colored = [&](std::string text, Color c) {
    TextRun r = run(std::move(text));
    r.hasColor = true;
    r.color = c;
    return r;
  };
  // A sprite is a run of its own with empty text; the index tells it from a text run.
  const auto sprite = [&](int index) {
    TextRun r = run("");
    r.spriteIndex = index;
    return r;
  };
  TextRun mono = run("01-ALICE");
  mono.monospace = 24;  // 0.6 em of 40
  TextRun monoPx = run("9");
  monoPx.monospace = 12;
  TextRun bold = run("x");
  bold.bold = true;
  TextRun monoBig = run("7", 60);
  monoBig.monospace = 60;  // 1 em follows the size it is used at

  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  // Closing a tag returns to the enclosing style: "c" is red again after the blue "b", and "t" is
  // 0.75 x 40 = 30 because the size of 20 has ended. The 1 em spacing becomes 60 although its tag
  // stands before the one that raises the size to 150%. Tags that are unknown, malformed or cut
  // off stay in the text as written, without splitting it.
  const Case cases[] = {
      {"plain", {run("plain")}},
      {"<mspace=0.6em>01-ALICE", {mono}},
      {"<mspace=12>9</mspace>", {monoPx}},
      {"<mspace=1em><size=150%>7", {monoBig}},
      {"Unlock for 5 <sprite index=0> ?", {run("Unlock for 5 "), sprite(0), run(" ?")}},
      {"<sprite=2><sprite=2>", {sprite(2), sprite(2)}},
      {"<color=#FF0000>red</color> rest", {colored("red", red), run(" rest")}},
      {"<color=#FF000080>half</color>", {colored("half", {1, 0, 0, 128 / 255.f})}},
      {"<color=red>a<color=#00F>b</color>c</color>", {colored("a", red), colored("b", {0, 0, 1, 1}), colored("c", red)}},
      {"<b>x</b>y", {bold, run("y")}},
      {"<size=20>s</size><size=0.75em>t", {run("s", 20), run("t", 30)}},
      {"<size=20>s</size><size=0.5em>t", {run("st", 20)}},  // same style: one run
      {"a<unknown>b", {run("a<unknown>b")}},
      {"1 < 2 and 3 > 2", {run("1 < 2 and 3 > 2")}},
      {"<color=nocolour>x", {run("<color=nocolour>x")}},
      {"<sprite index=x>", {run("<sprite index=x>")}},
      {"cut <color=#FF0000", {run("cut <color=#FF0000")}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = UiRichText::Parse(c.text, 40);
    // Stops the case here on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.runs.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("run " + std::to_string(i) + " '" + got[i].text + "'");
      EXPECT_EQ(got[i].text, c.runs[i].text);
      EXPECT_EQ(got[i].spriteIndex, c.runs[i].spriteIndex);
      EXPECT_EQ(got[i].hasColor, c.runs[i].hasColor);
      // The colour has a meaning only when the flag is set, so it is not compared otherwise.
      if (got[i].hasColor) {
        EXPECT_EQ(got[i].color, c.runs[i].color);
      }
      EXPECT_EQ(got[i].bold, c.runs[i].bold);
      EXPECT_FLOAT_EQ(got[i].size, c.runs[i].size);
      EXPECT_FLOAT_EQ(got[i].monospace, c.runs[i].monospace);
    }
  }
}

TEST_F(UiFixture, TextAlignsMonospacesWrapsAndDrawsInlineSprites) {
  canvas->scaleWithScreenSize = false;
  GameObject* o = Widget("text", {0.5f, 0.5f}, {400, 400});  // screen 70..470 x 280..680
  auto* t = o->AddComponent<UiText>();
  t->fontSize = 40;
  t->text = "ABC";
  // Renders anew on each call, so it measures the text with the fields as they are at that moment.
  const auto ink = [&] { return test::InkBox(renderer->RenderPicture(), kBlack); };

  t->alignment = TextAnchor::UpperLeft;
  Rect r = ink();
  EXPECT_NEAR(r.x, 70, 4);
  // Rect origins are at the lower left, so y + height is the top edge. Ink is measured, not the
  // line box, hence the wider vertical tolerance.
  EXPECT_NEAR(r.y + r.height, 680, 12);
  t->alignment = TextAnchor::LowerRight;
  r = ink();
  EXPECT_NEAR(r.x + r.width, 470, 4);
  EXPECT_NEAR(r.y, 280, 12);
  t->alignment = TextAnchor::MiddleCenter;
  r = ink();
  EXPECT_NEAR(r.x + r.width / 2, 270, 3);
  EXPECT_NEAR(r.y + r.height / 2, 480, 6);

  t->text = "<mspace=100>ii</mspace>";
  r = ink();
  // The two glyph centres are 100 apart, and half a glyph sticks out at either end: 100 plus one
  // narrow "i".
  EXPECT_NEAR(r.width, 100 + 4, 4) << "two glyphs centred in 100-unit cells stand 100 apart";

  t->text = "WORD WORD WORD WORD";
  // Serves as the height of a single line in the two comparisons below.
  const float oneLine = t->PreferredSize().y;
  t->enableWordWrapping = false;
  const Rect unwrapped = ink();
  t->enableWordWrapping = true;
  const Rect wrapped = ink();
  EXPECT_GT(unwrapped.width, 400) << "one line overflows the rect";
  EXPECT_LE(wrapped.width, 400);
  EXPECT_GT(wrapped.height, oneLine * 1.5f) << "wrapped onto more lines";
  t->text = "A\nB";
  EXPECT_GT(t->PreferredSize().y, oneLine * 1.8f);

  t->text = "<sprite index=0>";
  const Picture coin = renderer->RenderPicture();
  const test::Rgba mid = test::Channels(coin.AtScreen({270, 480 + 2}));
  EXPECT_GT(mid.r, 200);
  EXPECT_GT(mid.g, 150);
  EXPECT_LT(mid.b, 100) << "the built-in coin is gold";
  LogCapture log;
  t->text = "<sprite index=3>";
  renderer->RenderPicture();
  renderer->RenderPicture();
  // The picture is rendered twice, yet the missing sprite is reported once, not in each picture.
  EXPECT_EQ(log.Count("HAS NO SPRITE 3"), 1);
}

}  // namespace
}  // namespace inward
