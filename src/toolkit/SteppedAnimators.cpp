/*
 * Plays lists of colours, sprites or transform keyframes as coroutines. FixedUpdate starts Play
 * when playStart is set and locked is clear; Play holds locked until it sees playStart fall or the
 * list empty. Each pass measures progress t, waits, wraps the indexes again, shows the current
 * frame and, once t is 1, steps on or clears playStart. ColorSwift_v003 and AnitransformLight_v003
 * blend toward their frame, while the flip-books switch to it through ShowFrame.
 */
#include "toolkit/SteppedAnimators.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

// Inside a fixed step the fixed clock is read, elsewhere the frame clock.
float SteppedAnimator::Now() {
  const GameTime& t = Engine::Current().time;
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}

// An index past one end goes to the other end, not by modulo. With 6 frames and a range of (2, 4),
// 5 becomes 2 and 1 becomes 4. A range end outside 1 to n - 1 is ignored, so 0 stands for the full
// list's end. With no frames both indexes are 0, and callers must still check FrameCount before
// indexing.
void SteppedAnimator::WrapIndexes() {
  const int n = FrameCount();
  if (n <= 0) {
    currentAnimation = nextValue = 0;
    return;
  }
  int lo = 0, hi = n - 1;
  if (UsesRange()) {
    if (animateFramesRange.x > 0 && animateFramesRange.x < n) lo = animateFramesRange.x;
    if (animateFramesRange.y > 0 && animateFramesRange.y < n) hi = animateFramesRange.y;
  }
  auto wrap = [&](int i) { return i > hi ? lo : (i < lo ? hi : i); };
  currentAnimation = wrap(currentAnimation);
  nextValue = wrap(nextValue);
}

// Both indexes move together but wrap separately: with 3 frames and no range, 1 and 2 become 2 and
// 0.
void SteppedAnimator::ChangeAnimation(bool value) {
  const int d = value ? 1 : -1;
  currentAnimation += d;
  nextValue += d;
  WrapIndexes();
}

void SteppedAnimator::Start() {
  // The stored index is brought into range before nextValue is derived from it; the second wrap
  // covers a start on the last frame.
  WrapIndexes();
  nextValue = currentAnimation + 1;
  WrapIndexes();
}

void SteppedAnimator::FixedUpdate() {
  if (locked || !playStart) return;
  if (FrameCount() <= 0) {
    Debug::LogError(gameObject->name + ": a stepped animator without frames does not play");
    // Cleared so that the error is logged once and not on every step.
    playStart = false;
    return;
  }
  WrapIndexes();
  StartRoutine(Play());
}

void SteppedAnimator::OnDisable() {
  StopAllRoutines();
  // A stopped Play cannot release the lock itself, and FixedUpdate would not start another after
  // the next enable. playStart is left as it was, so an interrupted animation starts again from
  // its current index.
  locked = false;
}

// Image comes before text, and text before sprite. Get and Set rely on sourceKind matching the
// pointer found; with -1, Get gives white and Set does nothing.
void ColourTarget::Find(const Component& on) {
  img = on.GetComponent<UiImage>();
  txt = img ? nullptr : on.GetComponent<UiText>();
  ren = img || txt ? nullptr : on.GetComponent<SpriteRenderer>();
  sourceKind = img ? 0 : txt ? 1 : ren ? 2 : -1;
  if (sourceKind < 0) Debug::LogError(on.gameObject->name + ": no image, text or sprite to colour");
}

Color ColourTarget::Get() const {
  switch (sourceKind) {
    case 0: return img->color;
    case 1: return txt->color;
    case 2: return ren->color;
    default: return Color::White();
  }
}

void ColourTarget::Set(Color c) const {
  switch (sourceKind) {
    case 0: img->color = c; break;
    case 1: txt->color = c; break;
    case 2: ren->color = c; break;
    default: break;
  }
}

// --- ColorSwift_v003 ---

void ColorSwift_v003::Start() {
  Find(*this);
  SteppedAnimator::Start();
}

void ColorSwift_v003::AnimationFrames(int value) {
  playStart = true;
  forever = true;
  // With a value of 2 and animFrame at 0, two finished colours raise the count and the third stops
  // the run. A negative value does not match the count, so the run has no limit.
  animateAmmount = value;
}

Routine ColorSwift_v003::Play() {
  locked = true;
  timeStart = Now();
  targetTime = duration;
  // The first fade starts from the colour on show, not from a list entry.
  Color from = Get();
  while (true) {
    if (!playStart || FrameCount() <= 0) {
      locked = false;
      co_return;
    }
    // The cap makes t exactly 1 at the end, which the comparison below needs. A duration of 0 or
    // less finishes in a single pass.
    const float t = targetTime > 0 ? std::min((Now() - timeStart) / targetTime, 1.f) : 1.f;
    co_await WaitFixedStep();
    WrapIndexes();  // the list may have shrunk while waiting
    // The check at the top of the loop then ends the routine and releases the lock.
    if (FrameCount() <= 0) continue;
    const Color to = targetsColor[currentAnimation];
    Set(Color::Lerp(from, to, Mathf::Clamp01(Easing::GiveMeEase(easeType, curve, t))));
    if (t == 1.f) {
      if (forever) {
        from = to;
        timeStart = Now();
        targetTime = duration;
        // Steps before the count is tested, so after a stop the next run begins with the following
        // colour.
        ChangeAnimation(true);
        if (animateAmmount == animFrame) {
          playStart = false;
          animateAmmount = -1;
          animFrame = 0;
        } else if (animFrame < animateAmmount) {
          ++animFrame;
        }
      } else {
        playStart = false;
      }
    }
  }
}

// --- the flip-books ---

void FlipBookAnimator::AnimationTimes(int value) {
  playStart = true;
  forever = true;
  // Counts arrivals at the last frame: with a value of 1 and animTimes at 0, the first arrival
  // raises the count and the second stops the run.
  animateAmmount = value;
}

Routine FlipBookAnimator::Play() {
  locked = true;
  timeStart = Now();
  targetTime = duration;
  while (true) {
    if (!playStart || FrameCount() <= 0) {
      if (runWhenOver) {
        auto over = runWhenOver;  // it may replace itself
        over();
      }
      // Released after the callback, so if that sets playStart again, a later FixedUpdate starts a
      // fresh run.
      locked = false;
      co_return;
    }
    // Measured before the wait: each frame is shown on two passes.
    const float t = targetTime > 0 ? std::min((Now() - timeStart) / targetTime, 1.f) : 1.f;
    // With a duration of 0.5, the first pass measures t = 0 and the second about 1, so a frame
    // stays for about one second.
    co_await WaitSeconds(std::max(0.f, duration));
    WrapIndexes();
    if (FrameCount() <= 0) continue;
    ShowFrame(currentAnimation);
    if (t == 1.f) {
      if (forever) {
        timeStart = Now();
        targetTime = duration;
        ChangeAnimation(true);
        // Tested right after the step, so the count moves when the last index is reached, before
        // that frame is shown.
        if (currentAnimation == FrameCount() - 1) {
          if (animateAmmount == animTimes) {
            playStart = false;
            animateAmmount = -1;
            animTimes = 0;
          } else if (animTimes < animateAmmount) {
            ++animTimes;
          }
        }
      } else {
        playStart = false;
      }
    }
  }
}

void ColorAnimator_v003::Start() {
  Find(*this);
  SteppedAnimator::Start();
}

// The index is used unchecked; Play wraps it against FrameCount just before the call.
void ColorAnimator_v003::ShowFrame(int index) { Set(targetsColor[index]); }

void AnitransformChangeMesh::Start() {
  renderer = GetComponent<SpriteRenderer>();
  SteppedAnimator::Start();
}

void AnitransformChangeMesh::ShowFrame(int index) {
  if (renderer) renderer->sprite = meshesAnim[index];
}

// --- AnitransformLight_v003 ---

void AnitransformLight_v003::Start() {
  rt = GetComponent<RectTransform>();
  useRectTransform = rt != nullptr;
  SteppedAnimator::Start();
}

// Keyframe positions are local on an object with a RectTransform and world positions otherwise.
void AnitransformLight_v003::SetPosition(Vector3 p) const {
  if (useRectTransform) transform->SetLocalPosition(p);
  else transform->SetPosition(p);
}

void AnitransformLight_v003::RecordStart() {
  startPosition = transform->LocalPosition();
  startRotation = transform->LocalEulerAngles();
  startScale = transform->LocalScale();
}

// Jumps to a keyframe and restarts playback there. The stopped Play cannot clear locked, so it is
// done here; the next run then spends its first leg on this same keyframe before moving on.
void AnitransformLight_v003::LockAnimation(int animation) {
  StopAllRoutines();
  currentAnimation = animation;
  nextValue = animation + 1;
  WrapIndexes();
  locked = false;
  playStart = true;
  if (animations.empty()) return;
  const AnitransformKeyFrameLight& k = animations[currentAnimation];
  if (k.position.enabled) SetPosition(k.position.value);
  if (k.rotation.enabled) transform->SetLocalEulerAngles(k.rotation.value);
  if (k.scale.enabled) transform->SetLocalScale(k.scale.value);
}

Routine AnitransformLight_v003::Play() {
  locked = true;
  RecordStart();
  timeStart = Now();
  WrapIndexes();
  targetTime = animations.empty() ? 0 : animations[currentAnimation].duration;
  while (true) {
    if (!playStart || animations.empty()) {
      locked = false;
      co_return;
    }
    const float t = targetTime > 0 ? std::min((Now() - timeStart) / targetTime, 1.f) : 1.f;
    co_await WaitFixedStep();
    WrapIndexes();
    if (animations.empty()) continue;
    const AnitransformKeyFrameLight& k = animations[currentAnimation];
    const float e = Mathf::Clamp01(Easing::GiveMeEase(easeType, curve, t));
    if (k.position.enabled) SetPosition(startPosition + (k.position.value - startPosition) * e);
    // Angles blend per component without taking the shorter way round: from 350 to 10, the halfway
    // value is 180.
    if (k.rotation.enabled) transform->SetLocalEulerAngles(startRotation + (k.rotation.value - startRotation) * e);
    if (k.scale.enabled) transform->SetLocalScale(startScale + (k.scale.value - startScale) * e);
    if (t == 1.f) {
      if (runAtEnd) {
        // Runs at the end of every keyframe, not just the last. The copy lets the callback assign
        // runAtEnd while it is running.
        auto atEnd = runAtEnd;
        atEnd();
      }
      if (forever) {
        // The next blend starts from the pose reached, so this has to come before the first pass
        // of the new keyframe.
        RecordStart();
        timeStart = Now();
        ChangeAnimation(true);
        // Durations belong to the keyframes, so this is read after the index has moved.
        targetTime = animations[currentAnimation].duration;
      } else {
        playStart = false;
      }
    }
  }
}

}  // namespace inward
