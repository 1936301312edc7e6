#pragma once
// Easing: the easing selector the toolkit's animators share. `GiveMeEase` maps progress 0..1
// through one of the `CurrentEase` curves; the animators clamp its result to 0..1.
#include <vector>

namespace inward {

enum class CurrentEase {
  Linear = 0,
  AnimationCurve = 1,
  QuadraticIn = 2,
  QuadraticOut = 3,
  QuadraticInOut = 4,
  CubicIn = 5,
  CubicOut = 6,
  CubicInOut = 7,
  QuinticIn = 8,
  QuinticOut = 9,
  QuinticInOut = 10,
  SinusoidalIn = 11,
  SinusoidalOut = 12,
  SinusoidalInOut = 13,
  ExponentialIn = 14,
  ExponentialOut = 15,
  ExponentialInOut = 16,
  CircularOut = 17,
  CircularInOut = 18,
  BackIn = 19,
  BackOut = 20,
  BackInOut = 21,
  BounceIn = 22,
  BounceOut = 23,
  BounceInOut = 24,
  EasefSmoothstep = 25,
  EasefSmootherstep = 26,
  EasefExponential = 27,
  EasefEaseIn = 28,
  EasefEaseOut = 29,
  Hold = 30,
};

// An authored curve: points (time, value) joined by straight lines, flat beyond the ends.
// A curve without points leaves the input unchanged (an animator with no curve set plays linear).
struct AnimationCurve {
  struct Key {
    float time = 0;
    float value = 0;
  };
  std::vector<Key> keys;  // sorted by time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> k) : keys(std::move(k)) {}
  float Evaluate(float t) const;
};

class Easing {
public:
  // Linear and values outside 1..30 return `input` unchanged; AnimationCurve evaluates `curv`.
  static float GiveMeEase(CurrentEase giv, const AnimationCurve& curv, float input);
  // The stepped animators keep the ease type as a number.
  static float GiveMeEase(int giv, const AnimationCurve& curv, float input) {
    return GiveMeEase(static_cast<CurrentEase>(giv), curv, input);
  }
};

}  // namespace inward
