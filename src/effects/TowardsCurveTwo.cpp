/*
 * Raises a number on fixed steps and shows it rounded in a text. Count sets the range and the
 * running flag; FixedUpdate idles without that flag and clears it on arrival.
 */
#include "effects/TowardsCurveTwo.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/UiText.h"

namespace inward {

void TowardsCurveTwo::Count(float from, float to) {
  for (AnimationCurve::Key& k : curve.keys) k.value = std::max(k.value, minimumKey);
  if (curve.keys.empty()) curve.keys.push_back({0, 1});  // no curve: a steady count
  if (getStart && text) from = std::strtof(text->text.c_str(), nullptr);
  start = current = from;
  target = to;
  counting = current < target;
  if (text) text->text = std::to_string(std::lround(current));
}

void TowardsCurveTwo::FixedUpdate() {
  if (!counting) return;
  const float span = target - start;
  const float progress = span > 0 ? Mathf::Clamp01((current - start) / span) : 1.f;
  // With the default settings and a target of 200, a curve value of 1 adds 20 + 200 / 20 = 30.
  current += curve.Evaluate(progress) * (multiplyStart + target / divide);
  if (current >= target) {
    current = target;
    counting = false;
  }
  if (text) text->text = std::to_string(std::lround(current));
}

}  // namespace inward
