#pragma once
// Transform keyframe animation: components that move, turn and scale an object through a list of
// keyframes on the timed-callback queue. Each component keeps one named sequence ("anim-" and an
// instance number) that plays the segment from keyframe `current` to keyframe `next` over the
// current keyframe's duration / animSpeed, then advances and, with `repeat`, plays on.
//
//   auto* a = object->AddComponent<Anitransform>();
//   a->useScriptable = false;
//   a->animList = {AnitransformKeyFrame::At({0, 0, 0}), AnitransformKeyFrame::At({2, 0, 0})};
//   a->repeat = true;
//   a->PlayAll();   // 0 -> 1, 1 -> 0, ... one second each
//
// The components never read the transform: each step writes values computed from two keyframes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "toolkit/Easing.h"

namespace inward {

class RectTransform;
class Transform;

struct AnitransformKeyFrame {
  float duration = 1;
  bool animateP = false;
  Vector3 position{};
  bool animateR = false;
  Vector3 rotation{};  // Euler angles, degrees
  bool animateS = false;
  Vector3 scale{1, 1, 1};

  // A keyframe that animates the position only.
  static AnitransformKeyFrame At(Vector3 p, float seconds = 1) {
    AnitransformKeyFrame k;
    k.duration = seconds;
    k.animateP = true;
    k.position = p;
    return k;
  }
};

// A keyframe list shared by any number of animators.
struct ScriptableAnitransform {
  std::vector<AnitransformKeyFrame> animList;
};

// The fields and playback both animators share; the sequence name and the animated transform are
// what tells them apart.
class AnitransformBase : public Component {
public:
  bool free = false;
  bool reverse = false;
  bool animating = false;
  int currentAnimation = 0;
  bool play = false;
  bool isRectTransform = false;
  bool repeat = false;
  CurrentEase easeType = CurrentEase::Linear;
  AnimationCurve animCurve;
  float animSpeed = 1;
  int fixedWait = 0;
  std::shared_ptr<ScriptableAnitransform> scriptableAnim;
  bool useScriptable = true;
  std::vector<AnitransformKeyFrame> animList;
  RectTransform* rt = nullptr;
  int current = 0;
  int next = 1;
  bool lastReverse = false;
  bool singleTarget = true;

  // Plays every segment in turn (with `repeat`), starting at `current`.
  void PlayAll();
  // Moves `current` and `next` one keyframe forward or back (not while playing a single segment).
  void Moving(bool Positive);

  // The sequence this component plays on.
  std::string SequenceName() const;
  // Progress of the segment being played, 0..1.
  float Progress() const { return t; }

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual Transform* Animated() const = 0;
  virtual const void* NamedAfter() const = 0;
  virtual void AtSegmentEnd() {}

  // Resets the sequence, plays segment `from` -> `from` + 1 (wrapped by `size`) again and again.
  void StartSingle(int from, int size);
  void StartSequence();

private:
  int Step();
  void EndOfSegment();
  void Apply(float eased);
  float SegmentSeconds() const;
  double t = 0;
};

class Anitransform : public AnitransformBase {
public:
  // Called at the end of every segment.
  std::function<void()> runAtFinish;

  // Plays the segment `currentAnim` -> `currentAnim` + 1 of the asset's list (with `repeat`, again
  // and again). Needs an asset.
  void PlaySingle(int currentAnim);

protected:
  Transform* Animated() const override { return transform; }
  const void* NamedAfter() const override { return this; }
  void AtSegmentEnd() override;
};

// Animates another object's transform; components animating one target share its sequence.
class AnitransformTarget : public AnitransformBase {
public:
  AnitransformTarget() { useScriptable = false; }
  Ref<Transform> targetTransform;  // none: this object's own transform

  // PlaySingle on the component's own list; takes the asset's list afterwards.
  void PlayTarget(int currentAnim);

protected:
  Transform* Animated() const override;
  const void* NamedAfter() const override;
};

// Starts several animators at once and can hook a completion callback onto one of them.
class AnitransformManager : public Component {
public:
  bool autoPlayAtStart = false;
  std::vector<Ref<Anitransform>> anitransforms;

  void TargetPlayAll(int targetSingle);
  void PlayAnimFrom(int targetSingle, int targetAnim);
  void ProgramRunAtFinish(int targetSingle, std::function<void()> function);

protected:
  void Start() override;

private:
  Anitransform* Entry(int index) const;
};

}  // namespace inward
