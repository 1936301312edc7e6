/*
 * Drives colour, sprite and transform animators one step at a time and checks what they show and
 * where their counters stand. The shared fixture owns the engine and makes a frame as long as a
 * fixed step, so a count of Step calls is also a count of passes of an animator's routine. Tests
 * set durations as multiples of 0.02 and read the result after a set number of steps. The easing
 * animators apply on one pass the t they measured on the pass before, so the expected values run
 * one step late.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {
namespace {

// One frame per fixed step, so the routines' fixed-step passes line up with frames.
class SteppedAnimatorsTest : public ::testing::Test {
protected:
  SteppedAnimatorsTest() : engine(Options()) {}
  static EngineOptions Options() {
    EngineOptions o;
    // Starting from 0.02f keeps the frame exactly equal to the float steps used for the durations.
    // The double 0.02 is a slightly different number, and the small gap could put a pass in the
    // wrong frame.
    o.headlessFrameDelta = static_cast<double>(0.02f);
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  template <class T>
  T* OnSprite(std::vector<Color> colors) {
    // Each call makes a new object and points sprite at it; animators from earlier calls stay in
    // the scene and are stepped along with the new one.
    GameObject* o = engine.ActiveScene().CreateObject("banner");
    sprite = o->AddComponent<SpriteRenderer>();
    sprite->color = Color(0, 0, 0, 1);
    T* a = o->AddComponent<T>();
    a->targetsColor = std::move(colors);
    return a;
  }
  // Runs until `a` stops playing (or `frames` run out); records currentAnimation after each change.
  std::vector<int> Visits(SteppedAnimator* a, int frames) {
    // The list opens with the index found on entry, so its size less one is the number of changes
    // seen.
    std::vector<int> seen{a->currentAnimation};
    for (int f = 0; f < frames && a->playStart; ++f) {
      engine.Step();
      if (a->currentAnimation != seen.back()) seen.push_back(a->currentAnimation);
    }
    return seen;
  }

  Engine engine;
  SpriteRenderer* sprite = nullptr;
};

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1);

TEST_F(SteppedAnimatorsTest, ColorSwiftEasesFromTheCurrentColourOverDuration) {
  auto* a = OnSprite<ColorSwift_v003>({kWhite, kRed});
  a->duration = 5 * 0.02f;
  std::vector<float> red;
  for (int f = 0; f < 8; ++f) {
    engine.Step();
    red.push_back(sprite->color.r);
  }
  // The first pass measures t = 0 and waits; every later pass sets the colour of the t measured
  // one step before, until t reaches 1 and the next transition (white to red) begins.
  const std::vector<float> expected = {0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(red[i], expected[i], 1e-4f) << "frame " << i + 1;
  EXPECT_EQ(a->currentAnimation, 1);
  EXPECT_EQ(a->nextValue, 0);
  EXPECT_EQ(a->sourceKind, 2);
  EXPECT_NEAR(sprite->color.g, 1, 1e-4f);
  engine.Step();  // frame 8 was the next transition's t = 0 pass, from where the last one ended
  EXPECT_NEAR(sprite->color.g, 0.8f, 1e-4f) << "now on its way to red";
}

TEST_F(SteppedAnimatorsTest, FrameRangeBoundsTheCycle) {
  struct Case { int x, y, start; std::vector<int> visits; };
  const Case cases[] = {
      {0, 99, 0, {0, 1, 2, 3, 0, 1}},
      {1, 2, 1, {1, 2, 1, 2, 1, 2}},
      {1, 2, 0, {2, 1, 2, 1, 2, 1}},  // below the range: wraps to its top
  };
  for (const Case& c : cases) {
    auto* a = OnSprite<ColorSwift_v003>({kRed, kGreen, kBlue, kWhite});
    a->duration = 0.02f;
    a->animateFramesRange = {c.x, c.y};
    a->currentAnimation = c.start;
    // This step brings a start outside the range inside before Visits notes its first entry: with
    // 1..2 a start of 0 has become 2 by then.
    engine.Step();
    std::vector<int> seen = Visits(a, 60);
    seen.resize(c.visits.size());
    EXPECT_EQ(seen, c.visits) << "range (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(SteppedAnimatorsTest, ChangeAnimationWrapsBothWays) {
  struct Case { int x, y, from, fromNext; bool forward; int current, next; };
  // An upper bound of 99 is cut to the last of the four colours, so going back from 0 gives 3,
  // whose successor wraps to 0. In 1..2 going back from 1 gives 2, not 0. No step runs in between,
  // so ChangeAnimation must act at once.
  const Case cases[] = {
      {0, 99, 0, 1, false, 3, 0},
      {0, 99, 3, 0, true, 0, 1},
      {1, 2, 1, 2, false, 2, 1},
      {1, 2, 2, 1, true, 1, 2},
  };
  for (const Case& c : cases) {
    auto* a = OnSprite<ColorSwift_v003>({kRed, kGreen, kBlue, kWhite});
    a->animateFramesRange = {c.x, c.y};
    a->currentAnimation = c.from;
    a->nextValue = c.fromNext;
    a->ChangeAnimation(c.forward);
    EXPECT_EQ(a->currentAnimation, c.current) << c.x << ".." << c.y << " from " << c.from;
    EXPECT_EQ(a->nextValue, c.next) << c.x << ".." << c.y << " from " << c.from;
  }
}

TEST_F(SteppedAnimatorsTest, CountsStopPlayingAfterOneMoreThanAsked) {
  struct Case { int ammount; int transitions; };
  for (const Case& c : {Case{0, 1}, Case{3, 4}}) {
    auto* a = OnSprite<ColorSwift_v003>({kRed, kGreen, kBlue});
    a->duration = 0.04f;
    // Counts single transitions, where AnimationTimes counts whole cycles; both play one more than
    // the number given, so 0 still plays once.
    a->AnimationFrames(c.ammount);
    engine.Step();
    const std::vector<int> seen = Visits(a, 200);
    EXPECT_FALSE(a->playStart);
    EXPECT_EQ(static_cast<int>(seen.size()) - 1, c.transitions) << "AnimationFrames(" << c.ammount << ")";
    EXPECT_EQ(a->animateAmmount, -1);
    EXPECT_EQ(a->animFrame, 0);
    Steps(2);
    EXPECT_FALSE(a->locked) << "the routine ends once playing stops";
  }
}

TEST_F(SteppedAnimatorsTest, ColorAnimatorShowsEachColourForTwoDurationsAndCountsCycles) {
  auto* a = OnSprite<ColorAnimator_v003>({kRed, kGreen, kBlue});
  a->duration = 0.02f;
  int over = 0;
  int landings = 0;
  a->runWhenOver = [&] {
    ++over;
    EXPECT_TRUE(a->locked) << "runs before unlocking";
  };
  a->AnimationTimes(8);
  std::vector<Color> shown;
  int last = a->currentAnimation;
  // Nine cycles of three colours at two passes each take about 54 steps, so the limit of 400 only
  // keeps a failing run from looping for ever.
  for (int f = 0; f < 400 && over == 0; ++f) {
    engine.Step();
    if (shown.size() < 7) shown.push_back(sprite->color);
    // Comparing with last counts each arrival at the final colour once, although the colour is
    // held for two passes.
    if (a->currentAnimation != last && a->currentAnimation == 2) ++landings;
    last = a->currentAnimation;
  }
  const std::vector<Color> flipBook = {Color(0, 0, 0, 1), kRed, kRed, kGreen, kGreen, kBlue, kBlue};
  EXPECT_EQ(shown, flipBook) << "set, not blended; each colour on two passes";
  EXPECT_EQ(over, 1);
  EXPECT_EQ(landings, 9) << "AnimationTimes(8) plays nine cycles";
  Steps(20);
  EXPECT_EQ(over, 1);
  EXPECT_FALSE(a->locked);
}

TEST_F(SteppedAnimatorsTest, SpriteFlipBookShowsItsSpritesAndStopsWithoutForever) {
  GameObject* o = engine.ActiveScene().CreateObject("logo");
  auto* r = o->AddComponent<SpriteRenderer>();
  auto* a = o->AddComponent<AnitransformChangeMesh>();
  a->meshesAnim = {Sprite::Shape(SpriteShape::HexagonFlatTop), Sprite::Shape(SpriteShape::Circle)};
  a->duration = 0.02f;
  int over = 0;
  a->runWhenOver = [&] { ++over; };
  Steps(2);
  EXPECT_EQ(r->sprite.shape, SpriteShape::HexagonFlatTop);
  Steps(2);
  EXPECT_EQ(r->sprite.shape, SpriteShape::Circle);
  // Cleared in mid-play, this lets the current cycle finish before the animator stops and calls
  // runWhenOver.
  a->forever = false;
  Steps(6);
  EXPECT_FALSE(a->playStart);
  EXPECT_EQ(over, 1);
  a->AnimationTimes(0);  // one more cycle
  Steps(20);
  EXPECT_EQ(over, 2);
}

TEST_F(SteppedAnimatorsTest, DisablingEndsTheRoutineAndEnablingStartsAfresh) {
  auto* a = OnSprite<ColorSwift_v003>({kWhite});
  a->duration = 10 * 0.02f;
  // The first two passes still show t = 0, so four steps into a transition of ten the colour is at
  // 0.2, well short of its target.
  Steps(4);
  EXPECT_TRUE(a->locked);
  const float held = sprite->color.r;
  a->SetEnabled(false);
  EXPECT_FALSE(a->locked);
  Steps(5);
  EXPECT_FLOAT_EQ(sprite->color.r, held);
  a->SetEnabled(true);
  Steps(3);
  EXPECT_TRUE(a->locked);
  EXPECT_GT(sprite->color.r, held) << "a new transition from the colour it had";
}

TEST_F(SteppedAnimatorsTest, EmptyListsAreLoggedAndDoNotPlay) {
  LogCapture log;
  auto* colours = OnSprite<ColorAnimator_v003>({});
  auto* keys = engine.ActiveScene().CreateObject("score")->AddComponent<AnitransformLight_v003>();
  keys->animations.clear();
  Steps(3);
  // Three steps give two entries in all, so each animator logs once and gives up instead of
  // logging on each pass.
  EXPECT_EQ(log.Count("without frames"), 2);
  EXPECT_FALSE(colours->playStart);
  EXPECT_FALSE(keys->playStart);
}

class TransformKeysTest : public SteppedAnimatorsTest {
protected:
  AnitransformLight_v003* Counter() {
    auto* a = engine.ActiveScene().CreateObject("score")->AddComponent<AnitransformLight_v003>();
    AnitransformKeyFrameLight grow, back;
    grow.duration = 5 * 0.02f;
    grow.position = Vector3Working(10, 0, 0);
    grow.scale = Vector3Working(2, 2, 1);
    // This keyframe is given no scale, which leaves scale out of it: the object must stay at 2
    // while it moves home.
    back.duration = 10 * 0.02f;
    back.position = Vector3Working(0, 0, 0);
    a->animations = {grow, back};
    a->runAtEnd = [this] { ++ends; };
    return a;
  }
  int ends = 0;
};

TEST_F(TransformKeysTest, KeyframesEaseFromWhereTheObjectWasOverTheirOwnDuration) {
  AnitransformLight_v003* a = Counter();
  Steps(4);  // t 0.4 was measured on the pass before
  // Both values start from where the object was: x is 0 + 0.4 * 10 = 4 and the scale is 1 + 0.4 *
  // (2 - 1) = 1.4.
  EXPECT_NEAR(a->transform->Position().x, 4, 1e-4f);
  EXPECT_NEAR(a->transform->LocalScale().x, 1.4f, 1e-4f);
  Steps(3);
  EXPECT_NEAR(a->transform->Position().x, 10, 1e-4f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(a->currentAnimation, 1);
  Steps(5);  // a pass at t = 0, then four tenths of the ten-step keyframe back
  EXPECT_NEAR(a->transform->Position().x, 6, 1e-4f);
  EXPECT_NEAR(a->transform->LocalScale().x, 2, 1e-4f) << "scale not enabled on this keyframe";
}

TEST_F(TransformKeysTest, LockAnimationSnapsAndReplaysEvenWhilePlaying) {
  AnitransformLight_v003* a = Counter();
  Steps(12);
  ASSERT_NEAR(a->transform->Position().x, 6, 1e-4f);
  // Twelve steps have brought the object partway through keyframe 1. The call must place it at the
  // end of keyframe 0 without a step and clear locked, so that the routine can start over from
  // there.
  a->LockAnimation(0);
  EXPECT_NEAR(a->transform->Position().x, 10, 1e-4f) << "at keyframe 0 at once";
  EXPECT_EQ(a->transform->LocalScale(), Vector3(2, 2, 1));
  EXPECT_EQ(a->nextValue, 1);
  EXPECT_FALSE(a->locked);
  const int endsBefore = ends;
  // Seven steps are one full run of keyframe 0: two passes at t = 0 and five more to reach t = 1.
  // It eases from 10 to 10, so only the ends counter and the index show that it played.
  Steps(7);
  EXPECT_EQ(ends, endsBefore + 1) << "keyframe 0 plays again from the snap";
  EXPECT_EQ(a->currentAnimation, 1);
  EXPECT_NEAR(a->transform->Position().x, 10, 1e-4f);
  a->forever = false;
  // Keyframe 1 needs eleven passes, one at t = 0 and ten moving, so fifteen leave room to see that
  // nothing plays after it.
  Steps(15);
  EXPECT_NEAR(a->transform->Position().x, 0, 1e-4f);
  EXPECT_FALSE(a->playStart) << "without forever it stops after the keyframe";
}

}  // namespace
}  // namespace inward
