#include "toolkit/Anitransform.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedQueue.h"
#include "platform/io/Debug.h"
#include "platform/ui/RectTransform.h"

namespace inward {

namespace {

// Instance numbers for sequence names: one per component or target, counted from 1 in the order
// they are first asked for. Keyed by address, so an object made where a destroyed one lived takes
// its number over, and with it nothing: the old sequences ended with their owners.
unsigned long InstanceId(const void* p) {
  static std::unordered_map<const void*, unsigned long> ids;
  auto [it, added] = ids.try_emplace(p, ids.size() + 1);
  return it->second;
}

// An index beyond the last keyframe becomes the first, one below the first the last.
int Wrap(int index, int size) {
  if (size <= 0) return 0;
  if (index > size - 1) return 0;
  if (index < 0) return size - 1;
  return index;
}

}  // namespace

std::string AnitransformBase::SequenceName() const { return "anim-" + std::to_string(InstanceId(NamedAfter())); }

void AnitransformBase::Start() {
  if (isRectTransform) {
    rt = GetComponent<RectTransform>();
    if (!rt) Debug::LogError("THIS COMPONENT REQUIRES RECT TRANFORM");
  }
  if (useScriptable && scriptableAnim) animList = scriptableAnim->animList;
  if (play) {
    play = false;
    PlayAll();
  }
}

void AnitransformBase::OnEnable() { TimedQueue::Current().Resume(SequenceName()); }
void AnitransformBase::OnDisable() { TimedQueue::Current().Pause(SequenceName()); }

void AnitransformBase::PlayAll() {
  singleTarget = false;
  animating = true;
  if (!free) TimedQueue::Current().Reset(SequenceName());
  if (scriptableAnim) animList = scriptableAnim->animList;
  StartSequence();
}

void AnitransformBase::StartSingle(int from, int size) {
  animating = true;
  TimedQueue::Current().Reset(SequenceName());
  singleTarget = true;
  current = Wrap(from, size);
  next = Wrap(from + 1, size);
  StartSequence();
}

void AnitransformBase::StartSequence() {
  t = 0;
  // One pass of the loop per frame (or per `fixedWait` fixed steps); the segment's own progress
  // is kept here, because turning round mid-segment moves it to the mirrored point.
  TimedQueue::Current().Sequence(SequenceName(), this).Loop(1.f, [this](float) { return Step(); }, TimedSequence::forever);
  if (!IsActiveAndEnabled()) TimedQueue::Current().Pause(SequenceName());
}

float AnitransformBase::SegmentSeconds() const {
  const int n = static_cast<int>(animList.size());
  if (current < 0 || current >= n) return 0;
  return animList[current].duration / animSpeed;
}

int AnitransformBase::Step() {
  TimedQueue& queue = TimedQueue::Current();
  if (!animating) {
    queue.Pause(SequenceName());
    return 0;
  }
  const int n = static_cast<int>(animList.size());
  if (current < 0 || current >= n || next < 0 || next >= n) {
    Debug::LogError("Anitransform: keyframe " + std::to_string(current) + " -> " + std::to_string(next) +
                    " is outside a list of " + std::to_string(n) + "; playback stops");
    animating = false;
    queue.Pause(SequenceName());
    return 0;
  }
  const GameTime& clock = Engine::Current().time;
  const float delta = clock.inFixedStep ? clock.fixedDeltaTime : clock.deltaTime;
  const float seconds = SegmentSeconds();
  t = seconds > 0 && std::isfinite(seconds) ? t + delta / seconds : 1.0;
  if (!(t < 1)) t = 1;  // NaN too: a broken speed ends the segment instead of hanging it

  if (reverse != lastReverse) {
    if (!repeat && t < 0.1) Moving(!reverse);
    if (t > 0.1) t = std::fabs(t - 1);
    lastReverse = reverse;
  }
  const float u = static_cast<float>(reverse ? 1 - t : t);
  Apply(Mathf::Clamp01(Easing::GiveMeEase(easeType, animCurve, u)));

  const bool ended = t >= 1;
  if (ended) EndOfSegment();
  return fixedWait;
}

void AnitransformBase::Apply(float e) {
  Transform* target = Animated();
  if (!target) return;
  const AnitransformKeyFrame& k = animList[current];
  const AnitransformKeyFrame& m = animList[next];
  if (k.animateP) {
    const Vector3 p = k.position + (m.position - k.position) * e;
    if (isRectTransform) target->SetLocalPosition(p);
    else target->SetPosition(p);
  }
  if (k.animateR) {
    const Vector3 r = k.rotation + (m.rotation - k.rotation) * e;
    // Turns about x and y are kept as they are; only z accumulates through the parents.
    target->SetLocalEulerAngles({r.x, r.y, target->LocalEulerAngles().z});
    target->SetRotation(r.z);
  }
  if (k.animateS) target->SetLocalScale(k.scale + (m.scale - k.scale) * e);
}

void AnitransformBase::EndOfSegment() {
  t = 0;
  Moving(!reverse);
  AtSegmentEnd();
  if (!repeat) {
    animating = false;
    TimedQueue::Current().Pause(SequenceName());
  }
}

void AnitransformBase::Moving(bool Positive) {
  if (singleTarget) return;
  const int n = static_cast<int>(animList.size());
  current = Wrap(current + (Positive ? 1 : -1), n);
  next = Wrap(next + (Positive ? 1 : -1), n);
  currentAnimation = current;
}

void Anitransform::PlaySingle(int currentAnim) {
  Debug::Log("CURRENT ANIM " + std::to_string(currentAnim));
  if (!scriptableAnim) {
    Debug::LogError("Anitransform: PlaySingle needs a keyframe asset; nothing plays");
    return;
  }
  StartSingle(currentAnim, static_cast<int>(scriptableAnim->animList.size()));
}

void Anitransform::AtSegmentEnd() {
  if (runAtFinish) {
    auto call = runAtFinish;  // the callback may replace itself
    call();
  }
}

Transform* AnitransformTarget::Animated() const {
  Transform* t = targetTransform.Get();
  return t ? t : transform;
}

const void* AnitransformTarget::NamedAfter() const { return &Animated()->Owner(); }

void AnitransformTarget::PlayTarget(int currentAnim) {
  Debug::Log("CURRENT ANIM " + std::to_string(currentAnim));
  StartSingle(currentAnim, static_cast<int>(animList.size()));
  if (scriptableAnim) animList = scriptableAnim->animList;
}

void AnitransformManager::Start() {
  if (!autoPlayAtStart) return;
  for (std::size_t i = 0; i < anitransforms.size(); ++i) {
    TargetPlayAll(static_cast<int>(i));
    if (Anitransform* a = Entry(static_cast<int>(i))) a->repeat = true;
  }
}

Anitransform* AnitransformManager::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(anitransforms.size())) return nullptr;
  return anitransforms[index].Get();
}

void AnitransformManager::TargetPlayAll(int targetSingle) {
  Anitransform* a = Entry(targetSingle);
  if (!a) {
    Debug::LogError("TARGET ANIMATION COMPONENT DOES NOT EXIST");
    return;
  }
  a->PlayAll();
}

void AnitransformManager::PlayAnimFrom(int targetSingle, int targetAnim) {
  Anitransform* a = Entry(targetSingle);
  if (!a) {
    Debug::LogError("TARGET ANIMATION COMPONENT DOES NOT EXIST");
    return;
  }
  a->PlaySingle(targetAnim);
}

void AnitransformManager::ProgramRunAtFinish(int targetSingle, std::function<void()> function) {
  Anitransform* a = Entry(targetSingle);
  if (!a) {
    Debug::LogError("ANITRANSFORM MANAGER ISN'T DETECTING");
    return;
  }
  a->runAtFinish = std::move(function);
}

}  // namespace inward
