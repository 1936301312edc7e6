#pragma once
// ColorSwiftMotor: the colour-sequence motor. Every fixed step it moves each target's colour
// toward the target's current sequence entry (TransitionSingleColor at the entry's speed); a target
// that reaches its entry holds it for the entry's wait and goes on to the next. With `sync` the
// targets go on together, once every one of them has reached and held its entry.
//
//   auto* motor = title->AddComponent<ColorSwiftMotor>();
//   auto* letter = title->Find("I")->AddComponent<ColorSwiftDetect>();
//   letter->anim = titleSequence;            // a shared ColorSwiftAnim_Script
//   motor->targetsColor.push_back(letter);
//
// At start-up every target begins at entry `startAt` (with `prewarm` it shows that colour at
// once); a `startAt` outside some target's sequence switches the motor off (logged).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class ColorSwiftDetect;

class ColorSwiftMotor : public Component {
public:
  int startAt = 0;
  bool prewarm = false;
  bool sync = false;
  float waitList = 0;  // authored, not read by the motor
  std::vector<Ref<ColorSwiftDetect>> targetsColor;

  // `here` unchanged when it equals `target`, else moved toward it by speed / 1000 per channel.
  static Color TransitionSingleColor(Color here, Color target, float speed);

protected:
  void Start() override;
  void FixedUpdate() override;

private:
  bool Usable(ColorSwiftDetect& d);
  bool warnedBadEntry = false;
};

}  // namespace inward
