#pragma once
// The stepped animators: one family on a common engine. A playing routine walks through a list of
// frames (colours, keyframes, sprites), `duration` seconds (or the keyframe's own) per frame,
// advancing `currentAnimation` / `nextValue` with wrapping inside `animateFramesRange`, and stops
// after a count of transitions or cycles when one is set.
//
//   auto* blink = banner->AddComponent<ColorAnimator_v003>();
//   blink->targetsColor = {Color::White(), Color::Clear()};
//   blink->AnimationTimes(2);                      // three cycles, then runWhenOver
//
// Playing starts in the fixed step whenever `playStart` is set and no routine runs (`locked`).
// Disabling the component ends its routine; enabling it again starts playing afresh.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "platform/render/Sprite.h"
#include "toolkit/Easing.h"
#include "toolkit/Vector3Working.h"

namespace inward {

class UiImage;
class UiText;
class SpriteRenderer;
class RectTransform;

struct FramesRange {
  int x = 0;
  int y = 99;
};

class SteppedAnimator : public Component {
public:
  int currentAnimation = 0;
  int nextValue = 1;
  bool playStart = true;
  bool forever = true;
  bool locked = false;
  float timeStart = 0;
  float targetTime = 0;
  FramesRange animateFramesRange;
  float duration = 0.2f;
  int animateAmmount = -1;

  // Steps both indexes forward (true) or back, then wraps them into the range.
  void ChangeAnimation(bool value);
  // Keeps both indexes inside the frame range: above the top becomes the bottom and the reverse.
  void WrapIndexes();

protected:
  // Wraps the indexes and puts `nextValue` one after `currentAnimation`.
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

  virtual int FrameCount() const = 0;
  // The keyframe member cycles through the whole list; the others honour the range.
  virtual bool UsesRange() const { return true; }
  virtual Routine Play() = 0;
  // Game time as the fixed step sees it.
  static float Now();
};

// Target kinds of the colour members: 0 UI image, 1 UI text, 2 sprite renderer.
class ColourTarget {
public:
  int sourceKind = -1;
  UiImage* img = nullptr;
  UiText* txt = nullptr;
  SpriteRenderer* ren = nullptr;

  void Find(const Component& on);
  bool Found() const { return sourceKind >= 0; }
  Color Get() const;
  void Set(Color c) const;
};

// Eased colour transitions through `targetsColor`.
class ColorSwift_v003 : public SteppedAnimator, public ColourTarget {
public:
  std::vector<Color> targetsColor;
  int animFrame = 0;
  int easeType = 0;
  AnimationCurve curve;

  // Plays `value` + 1 more transitions and stops (-1: without end).
  void AnimationFrames(int value);

protected:
  void Start() override;
  int FrameCount() const override { return static_cast<int>(targetsColor.size()); }
  Routine Play() override;
};

// The flip-book members share their routine: each frame is shown for two `duration`s, a cycle is
// counted whenever an advance lands on the last frame, and `runWhenOver` runs when playing stops.
class FlipBookAnimator : public SteppedAnimator {
public:
  int animTimes = 0;
  std::function<void()> runWhenOver;

  // Plays until `value` + 1 cycles are done, then stops (-1: without end).
  void AnimationTimes(int value);

protected:
  virtual void ShowFrame(int index) = 0;
  Routine Play() override;
};

// Colour flip-book: sets the colours of `targetsColor` in turn, without blending.
class ColorAnimator_v003 : public FlipBookAnimator, public ColourTarget {
public:
  std::vector<Color> targetsColor;

protected:
  void Start() override;
  int FrameCount() const override { return static_cast<int>(targetsColor.size()); }
  void ShowFrame(int index) override;
};

// Sprite flip-book: shows the sprites of `meshesAnim` in turn on the object's sprite renderer
// (when it has one; otherwise it only counts).
class AnitransformChangeMesh : public FlipBookAnimator {
public:
  std::vector<Sprite> meshesAnim;

protected:
  void Start() override;
  int FrameCount() const override { return static_cast<int>(meshesAnim.size()); }
  void ShowFrame(int index) override;

private:
  SpriteRenderer* renderer = nullptr;
};

struct AnitransformKeyFrameLight {
  float duration = 1;
  Vector3Working position;
  Vector3Working rotation;
  Vector3Working scale = Scale1();

private:
  static Vector3Working Scale1() {
    Vector3Working s;
    s.value = {1, 1, 1};
    return s;
  }
};

// Transform keyframes: each keyframe's enabled channels are eased from where the object was at
// the keyframe's start to the keyframe's values over its own duration.
class AnitransformLight_v003 : public SteppedAnimator {
public:
  AnitransformLight_v003() : animations(1) {}
  std::vector<AnitransformKeyFrameLight> animations;
  RectTransform* rt = nullptr;
  bool useRectTransform = false;
  std::function<void()> runAtEnd;  // whenever a keyframe completes
  int easeType = 0;
  AnimationCurve curve;

  // Stops the running play, snaps to keyframe `animation` and plays on from there.
  void LockAnimation(int animation);

protected:
  void Start() override;
  int FrameCount() const override { return static_cast<int>(animations.size()); }
  bool UsesRange() const override { return false; }
  Routine Play() override;

private:
  void SetPosition(Vector3 p) const;
  Vector3 startPosition{}, startRotation{}, startScale{1, 1, 1};
  void RecordStart();
};

}  // namespace inward
