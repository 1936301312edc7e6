/*
 * Computes each curve straight from its formula without clamping, so progress outside 0..1 can
 * leave that range: Smoothstep(2) gives -4.
 */
#include "toolkit/Easef.h"

#include <cmath>

#include "platform/math/Math.h"

namespace inward {

float Easef::Smoothstep(float t) { return t * t * (3.f - 2.f * t); }
float Easef::Smootherstep(float t) { return t * t * t * (10.f + t * (6.f * t - 15.f)); }
float Easef::Exponential(float t) { return t * t; }
float Easef::EaseOut(float t) { return std::sin(t * Mathf::PI * 0.5f); }
float Easef::EaseIn(float t) { return 1.f - std::cos(t * Mathf::PI * 0.5f); }

}  // namespace inward
