#pragma once
// Colour access shared by the palette drifter and the colour-sequence motor: the per-channel step
// toward a colour, and the approximate colour equality the motor uses to see an entry reached.
#include "platform/math/Math.h"

namespace inward {

struct ColorTargets {
  // `from` moved toward `to` by at most `delta` on every channel (no overshoot).
  static Color MoveTowards(Color from, Color to, float delta) {
    return {Mathf::MoveTowards(from.r, to.r, delta), Mathf::MoveTowards(from.g, to.g, delta),
            Mathf::MoveTowards(from.b, to.b, delta), Mathf::MoveTowards(from.a, to.a, delta)};
  }
  // Equal up to float noise: the squared distance of the two colours as 4-vectors below 1e-10,
  // so a colour approached in float steps counts as arrived.
  static bool Approximately(Color a, Color b) {
    const Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
  }
};

}  // namespace inward
