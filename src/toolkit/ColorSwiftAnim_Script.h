#pragma once
// ColorSwiftAnim_Script: an authored colour sequence for the colour-sequence motor. Each entry is
// a colour, the speed to approach it (per-channel step speed / 1000 each fixed step) and the wait
// to hold it (wait / 50 seconds). `applySpeed` / `applyWait` use the shared values instead.
#include <vector>

#include "platform/math/Math.h"

namespace inward {

struct ColorSwiftProperty {
  Color color = Color::White();
  float speed = 0;
  float wait = 0;
};

struct ColorSwiftAnim_Script {
  bool random = false;  // next entry drawn at random (never the same twice in a row), else in order
  float waitAll = 0;
  float speedAll = 0;
  bool applyWait = false;
  bool applySpeed = false;
  std::vector<ColorSwiftProperty> colors;

  float SpeedOf(const ColorSwiftProperty& p) const { return applySpeed ? speedAll : p.speed; }
  float WaitOf(const ColorSwiftProperty& p) const { return applyWait ? waitAll : p.wait; }
};

}  // namespace inward
