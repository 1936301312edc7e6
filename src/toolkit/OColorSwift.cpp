#include "toolkit/OColorSwift.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TimedQueue.h"
#include "platform/io/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "toolkit/ColorTargets.h"

namespace inward {

namespace {

// Runs `paint(target)` on every live target whose object is active in itself
// (a target under an inactive parent is still painted, so it shows the drift when it comes back).
template <class T, class Paint>
void PaintAll(const std::vector<Ref<T>>& targets, Paint&& paint) {
  for (const Ref<T>& ref : targets) {
    T* t = ref.Get();
    if (t && t->gameObject->ActiveSelf()) paint(t);
  }
}

}  // namespace

std::string OColorSwift::Who() const { return "OColorSwift on '" + gameObject->name + "'"; }

void OColorSwift::OnEnable() {
  // As ResetStart; an empty palette is reported once, at start-up.
  ShowFirst();
  if (drifting) StartDrift();
}

void OColorSwift::Start() {
  const int a = ShowFirst();
  if (a < 0) Debug::LogWarning(Who() + ": the palette is empty, it drifts nothing");
  MoveColors(random ? (a < 0 ? 0 : a) : 1);
}

void OColorSwift::OnDestroy() { drift.Cancel(); }

int OColorSwift::ShowFirst() {
  if (colors.empty()) return -1;
  if (random) {
    const int a = GetRandom();
    ChangeColorImmediately(colors[static_cast<std::size_t>(a)]);
    oldColorInt = a;
    return a;
  }
  ChangeColorImmediately(colors[0]);
  // The cyclic start remembers index 1 while showing index 0, so the first colour approached is
  // index 2 (index 0 with two colours).
  oldColorInt = 1;
  return 0;
}

void OColorSwift::ResetStart() {
  if (ShowFirst() < 0) Debug::LogWarning(Who() + ": the palette is empty, nothing to show");
  if (drifting) StartDrift();
}

void OColorSwift::MoveColors(int start) {
  if (stop) return;
  oldColorInt = start;
  drifting = true;
  StartDrift();
}

void OColorSwift::StartDrift() {
  drift.Cancel();
  TimedSequence& s = TimedQueue::Current().Sequence("ocolorswift-" + gameObject->name, this);
  s.Call([this] { ChooseNext(); })
      .Loop([this] { return betweenTime; },
            [this](float) {
              // Nothing was chosen from an empty palette: nothing to approach.
              if (!colors.empty()) ChangingColorCustom(betweenSpeed, newColor);
            })
      .Repeat();
  drift = s.GetHandle();
}

void OColorSwift::ChooseNext() {
  const int n = static_cast<int>(colors.size());
  if (n == 0) return;
  int next = 0;
  if (random) {
    // One colour has no other to draw: it stays.
    if (n > 1) {
      do next = GetRandom();
      while (next == oldColorInt);
    }
  } else {
    next = oldColorInt + 1;
    // Past the last index (or a stale index from a larger palette): back to the first.
    if (next < 0 || next >= n) next = 0;
  }
  oldColorInt = next;
  newColor = colors[static_cast<std::size_t>(next)];
}

void OColorSwift::ChangeColorImmediately(Color col) {
  PaintAll(targetSprite, [&](SpriteRenderer* t) { t->color = col; });
  PaintAll(targetImage, [&](UiImage* t) { t->color = col; });
  PaintAll(targetText, [&](UiText* t) { t->color = col; });
  PaintAll(targetWorldText, [&](WorldText* t) { t->color = col; });
  PaintAll(targetCamera, [&](Camera* t) { t->backgroundColor = col; });
}

void OColorSwift::ChangingColorCustom(float speed, Color col) {
  const float s = speed / 200.f;
  PaintAll(targetSprite, [&](SpriteRenderer* t) { t->color = ColorChange(t->color, col, s); });
  PaintAll(targetImage, [&](UiImage* t) { t->color = ColorChange(t->color, col, s); });
  PaintAll(targetText, [&](UiText* t) { t->color = ColorChange(t->color, col, s); });
  PaintAll(targetWorldText, [&](WorldText* t) { t->color = ColorChange(t->color, col, s); });
  PaintAll(targetCamera, [&](Camera* t) { t->backgroundColor = ColorChange(t->backgroundColor, col, s); });
}

Color OColorSwift::ColorChange(Color start, Color end, float speed) {
  return ColorTargets::MoveTowards(start, end, speed / 30.f);
}

int OColorSwift::GetRandom() const { return Random::Range(0, static_cast<int>(colors.size())); }

}  // namespace inward
