/*
 * Drives the targets in two passes per fixed step. The first starts the hold of a target that
 * shows its entry's colour, through WaitingFinish, and moves the targets still approaching theirs.
 * Without sync a target then advances by itself, in that call or in its timed callback. With sync
 * it only clears changingColor when its hold ends, and the second pass sends the targets on once
 * no live one has the flag set.
 */
#include "toolkit/ColorSwiftMotor.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "toolkit/ColorSwiftDetect.h"
#include "toolkit/ColorTargets.h"

namespace inward {

Color ColorSwiftMotor::TransitionSingleColor(Color here, Color target, float speed) {
  if (here == target) return here;
  return ColorTargets::MoveTowards(here, target, speed / 1000.f);
}

void ColorSwiftMotor::Start() {
  const std::string who = "ColorSwiftMotor on '" + gameObject->name + "'";
  if (targetsColor.empty()) Debug::LogWarning(who + ": no targets to colour");
  for (const Ref<ColorSwiftDetect>& ref : targetsColor) {
    ColorSwiftDetect* d = ref.Get();
    if (!d) {
      Debug::LogWarning(who + ": a target is missing, it is skipped");
      continue;
    }
    d->FindSources();
    d->current = startAt;
    if (!d->HasEntry()) {
      Debug::LogWarning(who + ": startAt " + std::to_string(startAt) + " is outside the sequence of '" +
                        d->gameObject->name + "' (" + std::to_string(d->Count()) + " entries), the motor stops");
      SetEnabled(false);
      return;
    }
  }
  // The loop above has returned unless each live target has an entry, which Entry() needs because
  // it indexes unchecked.
  if (!prewarm) return;
  for (const Ref<ColorSwiftDetect>& ref : targetsColor)
    if (ColorSwiftDetect* d = ref.Get()) d->SetColor(d->Entry().color);
}

bool ColorSwiftMotor::Usable(ColorSwiftDetect& d) {
  if (d.HasEntry()) return true;
  if (!warnedBadEntry) {
    warnedBadEntry = true;
    Debug::LogWarning("ColorSwiftMotor on '" + gameObject->name + "': '" + d.gameObject->name + "' is at entry " +
                      std::to_string(d.current) + " of " + std::to_string(d.Count()) + ", it is skipped");
  }
  return false;
}

void ColorSwiftMotor::FixedUpdate() {
  bool anyLive = false;
  bool anyChanging = false;
  for (const Ref<ColorSwiftDetect>& ref : targetsColor) {
    ColorSwiftDetect* d = ref.Get();
    if (!d || !Usable(*d)) continue;
    anyLive = true;
    // A target already holding its entry does not start the hold over (it would never end).
    if (d->waitWork && !d->Holding() && ColorTargets::Approximately(d->GetColor(), d->Entry().color))
      d->WaitingFinish(sync);
    // Without sync, a zero wait has already advanced the target in WaitingFinish, so this reads
    // the new entry and heads for it in the same step.
    if (d->HasEntry() && d->changingColor && d->waitWork)
      d->SetColor(TransitionSingleColor(d->GetColor(), d->Entry().color, d->anim->SpeedOf(d->Entry())));
    // In sync mode the flag stays set during a hold: a wait of 100 keeps the whole group back for
    // 2 seconds.
    anyChanging = anyChanging || d->changingColor;
  }
  if (!sync || !anyLive || anyChanging) return;
  for (const Ref<ColorSwiftDetect>& ref : targetsColor) {
    ColorSwiftDetect* d = ref.Get();
    if (!d || !d->HasEntry()) continue;
    d->waitWork = true;
    d->changingColor = true;
    d->NextColor();
  }
}

}  // namespace inward
