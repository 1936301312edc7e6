/*
 * Fades the menu graphics in by small colour steps, or goes straight to the finished state. Start
 * disables the buttons and makes the graphics transparent, then the Fade routine moves every
 * graphic a step per pass until button 2 has its final colour. Both ways end in Finish, which
 * enables the title's animators and the buttons.
 */
#include "effects/StartFade.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/ValueIsDetectedOnce.h"
#include "toolkit/ColorSwiftMotor.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {
namespace {

Color Toward(Color c, Color target) {
  // MoveTowards never overshoots, so a channel lands exactly on its target and the equality test
  // in Fade can succeed.
  constexpr float d = StartFade::channelStep;
  return {Mathf::MoveTowards(c.r, target.r, d), Mathf::MoveTowards(c.g, target.g, d), Mathf::MoveTowards(c.b, target.b, d),
          Mathf::MoveTowards(c.a, target.a, d)};
}

Color Transparent(Color c) { return {c.r, c.g, c.b, 0}; }

template <class G>
void Move(const Ref<G>& graphic, Color target) {
  if (G* g = graphic.Get()) g->color = Toward(g->color, target);
}

template <class G>
void Set(const Ref<G>& graphic, Color value) {
  if (G* g = graphic.Get()) g->color = value;
}

}  // namespace

void StartFade::Start() {
  // `working` is tested first, so a switched-off fade does not use up the once-per-run name.
  if (!working || !ValueIsDetectedOnce::DetectSingleRun("startFade")) {
    Finish();
    return;
  }
  for (const Ref<Button>& b : mainButtons) {
    if (b) b->SetEnabled(false);
  }
  Set(ojectName, Transparent(anim5));
  Set(ojectButton1, Transparent(anim3));
  Set(ojectButton2, Transparent(anim4));
  const Color clearWhite{1, 1, 1, 0};
  Set(ojectName2, clearWhite);
  Set(ojectTxt1, clearWhite);
  Set(ojectTxt2, clearWhite);
  Set(cornerTxt1, clearWhite);
  Set(cornerTxt2, clearWhite);
  fading = StartRoutine(Fade());
}

Routine StartFade::Fade() {
  for (;;) {
    Move(ojectName, anim5);
    Move(ojectName2, anim1);
    Move(ojectButton1, anim3);
    Move(ojectButton2, anim4);
    Move(ojectTxt1, anim2);
    Move(ojectTxt2, anim2);
    Move(cornerTxt1, anim1);
    Move(cornerTxt2, anim1);
    // Without button 2 nothing could tell the end: show everything now.
    if (!ojectButton2 || ojectButton2->color == anim4) break;
    // Ten fixed steps pass between moves; at 0.025 a pass, alpha needs about 40 passes from 0 to
    // 1.
    for (int i = 0; i < stepsPerPass; ++i) co_await WaitFixedStep();
  }
  Finish();
}

void StartFade::Finish() {
  if (UiImage* title = ojectName.Get()) {
    if (auto* a = title->GetComponent<SteppedAnimator>()) a->SetEnabled(true);
    if (auto* m = title->GetComponent<ColorSwiftMotor>()) m->SetEnabled(true);
  }
  for (const Ref<Button>& b : mainButtons) {
    if (b) b->SetEnabled(true);
  }
}

}  // namespace inward
