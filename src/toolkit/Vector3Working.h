#pragma once
// Vector3Working: a 3D value with a switch, for keyframe channels that may be left alone.
#include "platform/math/Math.h"

namespace inward {

struct Vector3Working {
  bool enabled = false;
  Vector3 value{};
  Vector3Working() = default;
  // Sets the value and switches it on.
  Vector3Working(float x, float y, float z) : enabled(true), value(x, y, z) {}
};

}  // namespace inward
