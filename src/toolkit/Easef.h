#pragma once
// Easef: five easing curves on progress t in 0..1 (0 maps to 0, 1 to 1).
#include <functional>

namespace inward {

using EasingFunction = std::function<float(float)>;

class Easef {
public:
  static float Smoothstep(float t);    // t^2 (3 - 2t)
  static float Smootherstep(float t);  // t^3 (10 + t (6t - 15))
  static float Exponential(float t);   // t^2: the name is the toolkit's, the curve is quadratic
  static float EaseOut(float t);       // sin(t pi / 2)
  static float EaseIn(float t);        // 1 - cos(t pi / 2)
};

}  // namespace inward
