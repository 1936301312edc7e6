#pragma once
// TowardsCurveTwo: counts a shown number from a start value up to a target, every fixed step by
// curve(progress) x (multiplyStart + target / divide), progress being how far it has come (0..1).
// Curve keys below 0.015 are raised to 0.015 so the count never stalls. Nothing in the game uses
// it; it is kept for scenes that want a counter.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "toolkit/Easing.h"

namespace inward {

class UiText;

class TowardsCurveTwo : public Component {
public:
  float multiply = 20, divide = 20, multiplyStart = 20;
  AnimationCurve curve;
  bool getStart = false;  // take the start value from the text
  Ref<UiText> text;

  // Counts from `from` (or the text's number with getStart) to `to`.
  void Count(float from, float to);
  float Current() const { return current; }
  bool Counting() const { return counting; }

  static constexpr float minimumKey = 0.015f;

protected:
  void FixedUpdate() override;

private:
  float start = 0, target = 0, current = 0;
  bool counting = false;
};

}  // namespace inward
