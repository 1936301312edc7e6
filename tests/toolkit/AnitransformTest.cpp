/*
 * Tests the easing curves as plain functions, then the keyframe animators through a headless
 * engine. Each animator test builds its keyframes in code, starts a segment and steps the engine a
 * fixed number of frames before reading a position. Frames last 1/8 s and a default keyframe one
 * second, so eight frames make a segment and the expected x follows from simple fractions.
 * Playback runs as named sequences in the engine's TimedQueue, and the later tests check how these
 * are paused, replaced or shared. The manager test comes last and drives several animators by
 * index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedQueue.h"
#include "platform/io/Debug.h"
#include "toolkit/Anitransform.h"
#include "toolkit/Easing.h"

namespace inward {
namespace {

// ---- the easing selector ----

struct EaseCase {
  CurrentEase ease;
  float input;
  float expected;
};

TEST(EasingTest, SelectorMapsProgressThroughEachCurve) {
  // The expected values are worked out by hand. For example, QuadraticInOut at 0.75 is 1 - 2 *
  // 0.25 * 0.25 = 0.875, and EasefSmoothstep at 0.25 is 0.0625 * (3 - 0.5) = 0.15625. Hold gives 1
  // even at progress 0, and the selectors 31 and -1, which name no curve, return the input
  // unchanged.
  const EaseCase cases[] = {
      {CurrentEase::Linear, 0.3f, 0.3f},
      {CurrentEase::QuadraticIn, 0.5f, 0.25f},
      {CurrentEase::QuadraticOut, 0.5f, 0.75f},
      {CurrentEase::QuadraticInOut, 0.25f, 0.125f},
      {CurrentEase::QuadraticInOut, 0.75f, 0.875f},
      {CurrentEase::CubicIn, 0.5f, 0.125f},
      {CurrentEase::CubicOut, 0.5f, 0.875f},
      {CurrentEase::CubicInOut, 0.75f, 0.9375f},
      {CurrentEase::QuinticIn, 0.5f, 1.f / 32},
      {CurrentEase::QuinticInOut, 0.25f, 0.5f / 32},
      {CurrentEase::SinusoidalInOut, 0.5f, 0.5f},
      {CurrentEase::ExponentialIn, 0.f, 0.f},
      {CurrentEase::ExponentialIn, 0.5f, 1.f / 32},
      {CurrentEase::ExponentialOut, 0.5f, 1.f - 1.f / 32},
      {CurrentEase::CircularOut, 0.5f, std::sqrt(0.75f)},
      {CurrentEase::BackIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {CurrentEase::BackInOut, 0.25f, 0.5f * 0.25f * (3.5949095f * 0.5f - 2.5949095f)},
      {CurrentEase::BounceOut, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
      {CurrentEase::BounceOut, 0.2f, 7.5625f * 0.04f},
      {CurrentEase::BounceIn, 0.8f, 1.f - 7.5625f * 0.04f},
      {CurrentEase::EasefSmoothstep, 0.25f, 0.15625f},
      {CurrentEase::EasefExponential, 0.5f, 0.25f},  // quadratic, as the toolkit has always had it
      {CurrentEase::EasefEaseOut, 0.5f, std::sin(Mathf::PI / 4)},
      {CurrentEase::Hold, 0.f, 1.f},
      {static_cast<CurrentEase>(31), 0.4f, 0.4f},
      {static_cast<CurrentEase>(-1), 0.4f, 0.4f},
  };
  // Fills the curve parameter; no case in the table selects CurrentEase::AnimationCurve.
  const AnimationCurve none;
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Easing::GiveMeEase(c.ease, none, c.input), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.input;
}

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
  const AnimationCurve none;
  // Goes through the selectors by number, so a new curve inside this range is covered without a
  // new row. Hold cannot be among them, because it returns 1 at progress 0.
  for (int e = 2; e <= 29; ++e) {
    EXPECT_NEAR(Easing::GiveMeEase(e, none, 0.f), 0.f, 1e-5f) << "ease " << e;
    EXPECT_NEAR(Easing::GiveMeEase(e, none, 1.f), 1.f, 1e-5f) << "ease " << e;
  }
}

TEST(EasingTest, CurveEaseEvaluatesTheAuthoredCurve) {
  // A triangle: up to 1 at the middle and back to 0. Both 0.25 and 0.75 lie half way along a side,
  // hence 0.5 for each.
  const AnimationCurve peak({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_FLOAT_EQ(Easing::GiveMeEase(CurrentEase::AnimationCurve, peak, 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(Easing::GiveMeEase(CurrentEase::AnimationCurve, peak, 0.75f), 0.5f);
  EXPECT_FLOAT_EQ(Easing::GiveMeEase(CurrentEase::AnimationCurve, peak, 2.f), 0.f) << "flat past the end";
  EXPECT_FLOAT_EQ(Easing::GiveMeEase(CurrentEase::AnimationCurve, AnimationCurve(), 0.3f), 0.3f) << "no curve: linear";
}

// ---- the keyframe animators ----

// Frames of 1/8 s: a one-second keyframe advances progress by exactly 0.125 a frame.
class AnitransformTest : public ::testing::Test {
protected:
  explicit AnitransformTest(double frame = 0.125) : engine(Options(frame)) {}
  // Static, because the constructor calls it to build the engine before that member exists.
  static EngineOptions Options(double frame) {
    EngineOptions o;
    o.headlessFrameDelta = frame;
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // Keyframes that differ in x alone, so a test can describe a whole animation as a list of
  // numbers.
  static std::vector<AnitransformKeyFrame> Xs(std::vector<float> xs) {
    std::vector<AnitransformKeyFrame> list;
    for (float x : xs) list.push_back(AnitransformKeyFrame::At({x, 0, 0}));
    return list;
  }
  Anitransform* Animator(std::vector<float> xs) {
    auto* a = engine.ActiveScene().CreateObject("panel")->AddComponent<Anitransform>();
    // Makes the component play its own animList instead of an asset's. Both fields are set before
    // the first Step, and so before Start runs.
    a->useScriptable = false;
    a->animList = Xs(std::move(xs));
    return a;
  }
  static float X(const Component* c) { return c->transform->Position().x; }

  Engine engine;
};

TEST_F(AnitransformTest, RepeatingPairPlaysThereAndBackAtTheProgressRule) {
  Anitransform* a = Animator({0, 8});
  a->repeat = true;
  int finished = 0;
  a->runAtFinish = [&] { ++finished; };
  a->PlayAll();
  struct At { int frames; float x; int current; int finished; };
  // Eight frames finish 0 to 1 and turn the animator round: current becomes 1 and the next eight
  // frames lead back to 0. At frame 12 it is half way back, x = 8 - 4 = 4. The finish callback
  // runs at the end of each pass, so it has been called twice by frame 16.
  const At table[] = {{1, 1, 0, 0}, {4, 4, 0, 0}, {8, 8, 1, 1}, {12, 4, 1, 1}, {16, 0, 0, 2}, {20, 4, 0, 2}};
  int done = 0;
  for (const At& at : table) {
    // The table counts frames from the start of play, so just the difference to the previous row
    // is stepped.
    Steps(at.frames - done);
    done = at.frames;
    EXPECT_FLOAT_EQ(X(a), at.x) << "after " << at.frames << " frames";
    EXPECT_EQ(a->current, at.current) << "after " << at.frames << " frames";
    EXPECT_EQ(a->currentAnimation, at.current);
    EXPECT_EQ(finished, at.finished) << "after " << at.frames << " frames";
  }
  EXPECT_TRUE(a->animating);
}

TEST_F(AnitransformTest, WithoutRepeatOneSegmentPlaysThenIdles) {
  Anitransform* a = Animator({0, 8, 16});
  int finished = 0;
  a->runAtFinish = [&] { ++finished; };
  a->PlayAll();
  Steps(8);
  EXPECT_FLOAT_EQ(X(a), 8);
  EXPECT_FALSE(a->animating);
  EXPECT_EQ(a->currentAnimation, 1) << "advanced at the end of the segment";
  Steps(8);
  EXPECT_FLOAT_EQ(X(a), 8) << "idle after one segment";
  EXPECT_EQ(finished, 1);
  // The first segment left currentAnimation at 1, so this call goes from 8 to 16, and four of
  // eight frames give 12.
  a->PlayAll();  // the next segment, 1 -> 2
  Steps(4);
  EXPECT_FLOAT_EQ(X(a), 12);
}

TEST_F(AnitransformTest, SpeedAndFixedWaitStretchOrShortenTheSegment) {
  Anitransform* fast = Animator({0, 8});
  // Progress is 0.25 a frame at this speed: two frames reach 0.5, or x = 4.
  fast->animSpeed = 2;  // half a second
  Anitransform* paced = Animator({0, 8});
  // After eight frames the progress is roughly 0.125 from the first pass plus some 22 paced passes
  // of 0.02, about 0.565, which puts x near 4.5. The exact number of passes depends on how fixed
  // steps fall into frames, hence the wide tolerance below.
  paced->fixedWait = 2;  // a pass every second fixed step, adding one fixed step's time
  fast->PlayAll();
  paced->PlayAll();
  Steps(2);
  EXPECT_FLOAT_EQ(X(fast), 4);
  Steps(6);  // one second: 50 fixed steps, 25 paced passes of 0.02 s
  EXPECT_FLOAT_EQ(X(fast), 8);
  // The first pass is a frame pass (1/8 s); the paced ones add 0.02 s every second fixed step.
  EXPECT_NEAR(X(paced), 4.5f, 0.25f) << "a segment paced by 2 fixed steps lasts about twice as long";
  Steps(8);
  EXPECT_NEAR(X(paced), 8, 1e-4f);
  EXPECT_FALSE(paced->animating);
}

TEST_F(AnitransformTest, HoldJumpsToTheNextKeyframeAndStays) {
  Anitransform* a = Animator({0, 8});
  // The easing returns 1 from the first frame, so the interpolation lands on the second keyframe
  // at once and has nowhere left to go.
  a->easeType = CurrentEase::Hold;
  a->PlayAll();
  for (int f = 1; f <= 8; ++f) {
    engine.Step();
    EXPECT_FLOAT_EQ(X(a), 8) << "frame " << f;
  }
}

TEST_F(AnitransformTest, RotationAndScaleChannelsFollowTheirFlags) {
  Anitransform* a = Animator({});
  AnitransformKeyFrame k0, k1;
  // The flags are set on the keyframe the segment starts from, and they decide for the whole
  // segment. Half way, the rotation is 45 of 90 degrees and the scale 2, between 1 and 3.
  k0.animateR = k0.animateS = true;
  k1.rotation = {0, 0, 90};
  k1.scale = {3, 3, 1};
  a->animList = {k0, k1};
  a->transform->SetPosition({5, 6, 0});
  a->PlayAll();
  Steps(4);
  EXPECT_NEAR(a->transform->Rotation(), 45, 1e-4f);
  EXPECT_EQ(a->transform->LocalScale(), Vector3(2, 2, 1));
  EXPECT_EQ(a->transform->Position(), Vector3(5, 6, 0)) << "position not animated: left alone";
}

TEST_F(AnitransformTest, PlaySingleWrapsIndexesIntoTheAssetList) {
  auto asset = std::make_shared<ScriptableAnitransform>();
  asset->animList = Xs({0, 8, 16});
  Anitransform* a = Animator({});
  a->scriptableAnim = asset;
  a->useScriptable = true;
  a->repeat = true;
  engine.Step();  // Start takes the asset's list
  LogCapture log;
  // From the last of three keyframes the next index wraps to 0, so the segment runs from 16 back
  // to 0.
  a->PlaySingle(2);
  EXPECT_TRUE(log.Contains("CURRENT ANIM 2"));
  EXPECT_EQ(a->current, 2);
  EXPECT_EQ(a->next, 0);
  Steps(4);
  EXPECT_FLOAT_EQ(X(a), 8) << "half way from 16 back to 0";
  Steps(4);
  EXPECT_FLOAT_EQ(X(a), 0);
  Steps(4);
  EXPECT_FLOAT_EQ(X(a), 8) << "a single segment plays again, it does not advance";
  EXPECT_EQ(a->current, 2);

  // An index outside the list falls back to 0. It is not reduced modulo the length, which would
  // give 5 % 3 = 2.
  a->PlaySingle(5);
  EXPECT_EQ(a->current, 0);
  EXPECT_EQ(a->next, 0);
  // Moved away first, so that reaching 0 shows the animator really writes the position of keyframe
  // 0.
  a->transform->SetPosition({3, 0, 0});
  Steps(3);
  EXPECT_FLOAT_EQ(X(a), 0) << "keyframe 0 to keyframe 0: it stands on keyframe 0";
}

TEST_F(AnitransformTest, ReverseMidSegmentContinuesFromTheMirroredPoint) {
  Anitransform* a = Animator({0, 10});
  a->animList[0].duration = 1.25f;  // 0.1 progress a frame
  a->PlayAll();
  Steps(6);
  EXPECT_NEAR(X(a), 6, 1e-4f);
  // Progress goes from 0.6 to 0.7 and is mirrored to 1 - 0.7 = 0.3 while start and end swap.
  // Backwards from 10, progress 0.3 is 10 - 3 = 7, the point forward play would have reached, so
  // nothing jumps. Seven more frames of 0.1 then complete the segment at 0.
  a->reverse = true;
  engine.Step();  // t reaches 0.7 and turns into 0.3, played backwards: the same point
  EXPECT_NEAR(X(a), 7, 1e-4f);
  EXPECT_NEAR(a->Progress(), 0.3f, 1e-4f);
  const float expected[] = {6, 5, 4, 3, 2, 1, 0};
  for (float x : expected) {
    engine.Step();
    EXPECT_NEAR(X(a), x, 1e-4f);
  }
  EXPECT_FALSE(a->animating);
  EXPECT_EQ(a->current, 1) << "a backward segment ends one keyframe back (wrapping)";
  EXPECT_EQ(a->next, 0);
}

TEST_F(AnitransformTest, DisablingPausesTheSequenceAndEnablingPlaysOn) {
  Anitransform* a = Animator({0, 8});
  a->PlayAll();
  Steps(2);
  // Disabling keeps the sequence in the queue but stops its progress. The four frames spent
  // disabled do not count, so two frames before and two after give x = 4.
  a->SetEnabled(false);
  Steps(4);
  EXPECT_FLOAT_EQ(X(a), 2);
  EXPECT_TRUE(TimedQueue::Current().IsActive(a->SequenceName()));
  a->SetEnabled(true);
  Steps(2);
  EXPECT_FLOAT_EQ(X(a), 4);
}

TEST_F(AnitransformTest, PlayAtCreationTakesTheSharedAssetAndPlayAllResetsUnlessFree) {
  auto asset = std::make_shared<ScriptableAnitransform>();
  asset->animList = Xs({0, 8});
  std::vector<Anitransform*> both;
  for (int i = 0; i < 2; ++i) {
    auto* a = engine.ActiveScene().CreateObject("title")->AddComponent<Anitransform>();
    a->scriptableAnim = asset;
    // Start acts on this flag and clears it, which is why it reads false after the first frames.
    a->play = true;
    both.push_back(a);
  }
  // Both objects are called "title", so the sequence name must not depend on the object name
  // alone; otherwise one animator would reset the other.
  EXPECT_NE(both[0]->SequenceName(), both[1]->SequenceName());
  Steps(3);  // Start plays in the first frame; its sequence counts from the next
  for (Anitransform* a : both) {
    EXPECT_FALSE(a->play);
    EXPECT_EQ(a->animList.size(), 2u);
    EXPECT_FLOAT_EQ(X(a), 2);
  }
  // Taken before the two calls. Replacing a sequence of the same name leaves the count as it was,
  // and the free animator adds one, hence running + 1.
  const std::size_t running = TimedQueue::Current().Count();
  both[0]->PlayAll();  // replaces its sequence, restarting the segment
  both[1]->free = true;
  both[1]->PlayAll();  // a second sequence beside the first
  EXPECT_EQ(TimedQueue::Current().Count(), running + 1);
  engine.Step();
  EXPECT_FLOAT_EQ(X(both[0]), 1);
}

TEST_F(AnitransformTest, BadSetupsAreLoggedAndPlayNothing) {
  LogCapture log;
  Anitransform* empty = Animator({});
  empty->PlayAll();
  Anitransform* noAsset = Animator({0, 8});
  noAsset->PlaySingle(0);
  Anitransform* rect = Animator({0, 8});
  // Nothing is called on this animator, so its message has to come from the steps below. The other
  // two are logged by their play calls.
  rect->isRectTransform = true;
  Steps(3);
  EXPECT_TRUE(log.Contains("THIS COMPONENT REQUIRES RECT TRANFORM"));
  EXPECT_TRUE(log.Contains("outside a list of 0"));
  EXPECT_TRUE(log.Contains("needs a keyframe asset"));
  EXPECT_FALSE(empty->animating);
  EXPECT_FLOAT_EQ(X(noAsset), 0);
}

TEST_F(AnitransformTest, TargetsOfOneObjectShareAndResetOneSequence) {
  GameObject* card = engine.ActiveScene().CreateObject("card");
  GameObject* driver = engine.ActiveScene().CreateObject("driver");
  auto* right = driver->AddComponent<AnitransformTarget>();
  auto* left = driver->AddComponent<AnitransformTarget>();
  right->targetTransform = &card->transform;
  left->targetTransform = &card->transform;
  right->animList = Xs({0, 8});
  left->animList = Xs({0, -8});
  // The name follows the target, not the component. Two animators of one target therefore cannot
  // run side by side and pull it in two directions.
  EXPECT_EQ(right->SequenceName(), left->SequenceName());
  right->PlayAll();
  Steps(2);
  EXPECT_FLOAT_EQ(card->transform.Position().x, 2);
  EXPECT_FLOAT_EQ(driver->transform.Position().x, 0) << "the target moves, not the animator";
  // The new segment starts at its own first keyframe, x = 0, not where the card stood at 2, so two
  // frames lead to -2.
  left->PlayAll();  // resets the shared sequence: only `left` drives now
  Steps(2);
  EXPECT_FLOAT_EQ(card->transform.Position().x, -2);
  right->SetEnabled(false);  // pauses the shared sequence, so `left` too
  Steps(2);
  EXPECT_FLOAT_EQ(card->transform.Position().x, -2);
  right->SetEnabled(true);
  Steps(2);
  EXPECT_FLOAT_EQ(card->transform.Position().x, -4);

  // PlayTarget wraps by the component's own list, then takes the asset's.
  auto asset = std::make_shared<ScriptableAnitransform>();
  asset->animList = Xs({0, 1, 2, 3});
  // Assigned after the component already holds two keyframes, so its list and the asset's differ
  // in length. The next index 2 would be valid among the asset's four but wraps to 0 among its own
  // two.
  left->scriptableAnim = asset;
  left->PlayTarget(1);
  EXPECT_EQ(left->current, 1);
  EXPECT_EQ(left->next, 0) << "wrapped by its own two keyframes";
  EXPECT_EQ(left->animList.size(), 4u);
}

TEST_F(AnitransformTest, ManagerStartsItsAnimatorsAndHooksCompletion) {
  Anitransform* first = Animator({0, 8});
  Anitransform* second = Animator({0, 16});
  // A Ref instead of a raw pointer, because the object is destroyed below while the manager's list
  // still refers to it.
  Ref<Anitransform> gone = Animator({0, 8});
  engine.Destroy(gone->gameObject);
  engine.Step();  // the destruction
  auto* manager = engine.ActiveScene().CreateObject("menu")->AddComponent<AnitransformManager>();
  manager->autoPlayAtStart = true;
  // The dead entry stays at index 1, so second keeps index 2. Start must log it once and go on to
  // the animators after it.
  manager->anitransforms = {first, gone, second};
  LogCapture log;
  int secondDone = 0;
  manager->ProgramRunAtFinish(2, [&] { ++secondDone; });
  // Index 7 is past the end of the list: the callback is dropped with a log message.
  manager->ProgramRunAtFinish(7, [] {});
  EXPECT_TRUE(log.Contains("ANITRANSFORM MANAGER ISN'T DETECTING"));
  Steps(5);  // Start, then four frames of play
  EXPECT_EQ(log.Count("TARGET ANIMATION COMPONENT DOES NOT EXIST"), 1);
  EXPECT_TRUE(first->repeat);
  EXPECT_TRUE(second->repeat);
  EXPECT_FLOAT_EQ(X(first), 4);
  EXPECT_FLOAT_EQ(X(second), 8);
  // Twelve frames of play in all: second reaches 16 after eight, which runs the callback once, and
  // is half way back at 8 after four more. The x is the same as before, but the direction is not.
  Steps(8);
  EXPECT_EQ(secondDone, 1) << "called at the end of the segment";
  EXPECT_FLOAT_EQ(X(second), 8) << "repeating: on its way back";

  auto asset = std::make_shared<ScriptableAnitransform>();
  asset->animList = Xs({0, 8, 16});
  second->scriptableAnim = asset;
  second->animList = asset->animList;  // taken at creation in a scene
  // Animator 2 from keyframe 1, so 8 to 16, with 12 half way. The call with index -1 must log and
  // leave the running segment alone.
  manager->PlayAnimFrom(2, 1);
  manager->PlayAnimFrom(-1, 0);
  EXPECT_EQ(log.Count("TARGET ANIMATION COMPONENT DOES NOT EXIST"), 2);
  Steps(4);
  EXPECT_FLOAT_EQ(X(second), 12);
}

}  // namespace
}  // namespace inward
