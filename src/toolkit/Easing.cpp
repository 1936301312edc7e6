/*
 * Maps progress to eased progress with one switch over stateless formulas, handing authored curves
 * to AnimationCurve::Evaluate and the last few kinds to Easef. Neither input nor result is clamped
 * here, so a caller that needs 0..1 must clamp for itself.
 */
#include "toolkit/Easing.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "toolkit/Easef.h"

namespace inward {

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return t;
  if (t <= keys.front().time) return keys.front().value;
  // Finds the first key at or after t and interpolates from the one before it. Two keys at the
  // same time make a jump: with (0.5, 0.2) and (0.5, 0.8), t = 0.5 gives 0.2 and anything just
  // later starts from 0.8.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
  }
  return keys.back().value;
}

namespace {

constexpr float kBack = 1.70158f;
// kBack times 1.525, used by the two-sided curve.
constexpr float kBackInOut = 2.5949095f;

// Four parabolas with one steepness, each shifted so that k is measured from its own lowest point.
// For k = 0.5 the second applies: k becomes about -0.045, giving 0.0156 + 0.75 = 0.7656. The last
// one ends at exactly 1 in theory.
float BounceOut(float k) {
  if (k < 1.f / 2.75f) return 7.5625f * k * k;
  if (k < 2.f / 2.75f) {
    k -= 1.5f / 2.75f;
    return 7.5625f * k * k + 0.75f;
  }
  if (k < 2.5f / 2.75f) {
    k -= 2.25f / 2.75f;
    return 7.5625f * k * k + 0.9375f;
  }
  k -= 2.625f / 2.75f;
  return 7.5625f * k * k + 0.984375f;
}

// The falling bounce mirrored in both time and value.
float BounceIn(float k) { return 1.f - BounceOut(1.f - k); }

}  // namespace

float Easing::GiveMeEase(CurrentEase giv, const AnimationCurve& curv, float k) {
  const float pi = Mathf::PI;
  switch (giv) {
    case CurrentEase::Linear: return k;
    case CurrentEase::AnimationCurve: return curv.Evaluate(k);
    case CurrentEase::QuadraticIn: return k * k;
    case CurrentEase::QuadraticOut: return k * (2.f - k);
    case CurrentEase::QuadraticInOut:
      // The InOut cases double k, use the In shape below 1 and a shifted Out shape from there.
      // Here 0.25 becomes 0.5 and gives 0.125, while 0.75 becomes 1.5, then 0.5, and gives 0.875.
      if ((k *= 2.f) < 1.f) return 0.5f * k * k;
      k -= 1.f;
      return -0.5f * (k * (k - 2.f) - 1.f);
    case CurrentEase::CubicIn: return k * k * k;
    case CurrentEase::CubicOut: k -= 1.f; return k * k * k + 1.f;
    case CurrentEase::CubicInOut:
      if ((k *= 2.f) < 1.f) return 0.5f * k * k * k;
      k -= 2.f;
      return 0.5f * (k * k * k + 2.f);
    case CurrentEase::QuinticIn: return k * k * k * k * k;
    case CurrentEase::QuinticOut: k -= 1.f; return k * k * k * k * k + 1.f;
    case CurrentEase::QuinticInOut:
      if ((k *= 2.f) < 1.f) return 0.5f * k * k * k * k * k;
      k -= 2.f;
      return 0.5f * (k * k * k * k * k + 2.f);
    case CurrentEase::SinusoidalIn: return 1.f - std::cos(k * pi / 2.f);
    case CurrentEase::SinusoidalOut: return std::sin(k * pi / 2.f);
    case CurrentEase::SinusoidalInOut: return 0.5f * (1.f - std::cos(pi * k));
    // The power alone would give 1/1024 at k = 0, so the exact end is returned separately; the
    // other exponential cases do likewise.
    case CurrentEase::ExponentialIn: return k == 0.f ? 0.f : std::pow(1024.f, k - 1.f);
    case CurrentEase::ExponentialOut: return k == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * k);
    case CurrentEase::ExponentialInOut:
      if (k == 0.f) return 0.f;
      if (k == 1.f) return 1.f;
      if ((k *= 2.f) < 1.f) return 0.5f * std::pow(1024.f, k - 1.f);
      return 0.5f * (-std::pow(2.f, -10.f * (k - 1.f)) + 2.f);
    // The max keeps the root real when k strays below 0, where 1 - k * k turns negative.
    case CurrentEase::CircularOut: k -= 1.f; return std::sqrt(std::max(0.f, 1.f - k * k));
    case CurrentEase::CircularInOut:
      if ((k *= 2.f) < 1.f) return -0.5f * (std::sqrt(std::max(0.f, 1.f - k * k)) - 1.f);
      k -= 2.f;
      return 0.5f * (std::sqrt(std::max(0.f, 1.f - k * k)) + 1.f);
    // Dips below 0 before rising: k = 0.5 gives about -0.088.
    case CurrentEase::BackIn: return k * k * ((kBack + 1.f) * k - kBack);
    case CurrentEase::BackOut: k -= 1.f; return k * k * ((kBack + 1.f) * k + kBack) + 1.f;
    case CurrentEase::BackInOut:
      if ((k *= 2.f) < 1.f) return 0.5f * (k * k * ((kBackInOut + 1.f) * k - kBackInOut));
      k -= 2.f;
      return 0.5f * (k * k * ((kBackInOut + 1.f) * k + kBackInOut) + 2.f);
    case CurrentEase::BounceIn: return BounceIn(k);
    case CurrentEase::BounceOut: return BounceOut(k);
    case CurrentEase::BounceInOut:
      if (k < 0.5f) return BounceIn(k * 2.f) * 0.5f;
      return BounceOut(k * 2.f - 1.f) * 0.5f + 0.5f;
    case CurrentEase::EasefSmoothstep: return Easef::Smoothstep(k);
    case CurrentEase::EasefSmootherstep: return Easef::Smootherstep(k);
    case CurrentEase::EasefExponential: return Easef::Exponential(k);
    case CurrentEase::EasefEaseIn: return Easef::EaseIn(k);
    case CurrentEase::EasefEaseOut: return Easef::EaseOut(k);
    // Already 1 at k = 0, so the end value applies from the start.
    case CurrentEase::Hold: return 1.f;
  }
  return k;  // values outside the enumeration
}

}  // namespace inward
