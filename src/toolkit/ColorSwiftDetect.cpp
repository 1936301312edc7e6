#include "toolkit/ColorSwiftDetect.h"

#include "platform/core/GameObject.h"
#include "platform/core/TimedQueue.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {

void ColorSwiftDetect::FindSources() {
  sourceImg = GetComponent<UiImage>();
  sourceCam = GetComponent<Camera>();
  sourceTxt = GetComponent<UiText>();
  sourceWorldTxt = GetComponent<WorldText>();
  sourceSprt = GetComponent<SpriteRenderer>();
}

Color ColorSwiftDetect::GetColor() const {
  if (UiImage* i = sourceImg.Get()) return i->color;
  if (Camera* c = sourceCam.Get()) return c->backgroundColor;
  if (UiText* t = sourceTxt.Get()) return t->color;
  if (WorldText* w = sourceWorldTxt.Get()) return w->color;
  if (SpriteRenderer* s = sourceSprt.Get()) return s->color;
  return {1, 0, 1, 1};
}

void ColorSwiftDetect::SetColor(Color c) {
  if (UiImage* i = sourceImg.Get()) i->color = c;
  if (Camera* cam = sourceCam.Get()) cam->backgroundColor = c;
  if (UiText* t = sourceTxt.Get()) t->color = c;
  if (WorldText* w = sourceWorldTxt.Get()) w->color = c;
  if (SpriteRenderer* s = sourceSprt.Get()) s->color = c;
}

int ColorSwiftDetect::Count() const { return anim ? static_cast<int>(anim->colors.size()) : 0; }

const ColorSwiftProperty& ColorSwiftDetect::Entry() const { return anim->colors[static_cast<std::size_t>(current)]; }

void ColorSwiftDetect::WaitingFinish(bool sync) {
  if (sync) waitWork = false;
  else changingColor = false;
  const float wait = HasEntry() ? anim->WaitOf(Entry()) : 0.f;
  if (wait > 0) {
    // One hold at a time: a new one replaces this target's own (not a namesake's).
    hold.Cancel();
    TimedSequence& s = TimedQueue::Current().Sequence("thisone" + gameObject->name, this);
    s.Wait(wait / 50.f).Call([this, sync] {
      if (sync) {
        changingColor = false;
      } else {
        changingColor = true;
        NextColor();
      }
    });
    hold = s.GetHandle();
    return;
  }
  if (sync) {
    // Done at once: wait for the others. (Setting waitWork again here would leave changingColor
    // set, so the targets would never go on together.)
    changingColor = false;
  } else {
    changingColor = true;
    NextColor();
  }
}

void ColorSwiftDetect::NextColor() {
  const int n = Count();
  waitListNext = true;
  if (n == 0) return;
  if (anim->random) {
    // With a single entry there is no other to draw.
    if (n == 1) {
      current = 0;
      return;
    }
    int next = current;
    while (next == current) next = Quorvel_v012::Random(0, n - 1);
    current = next;
    return;
  }
  current = current + 1 >= n || current < 0 ? 0 : current + 1;
}

}  // namespace inward
