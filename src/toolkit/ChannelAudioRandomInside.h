#pragma once
// ChannelAudioRandomInside: one random setting of a channel entry (its volume or its pitch).
#include "platform/math/Math.h"

namespace inward {

struct ChannelAudioRandomInside {
  bool activated = false;
  // Chance (0..1) that an entry's play draws a value; the channel-wide override ignores it.
  float frecuency = 0.75f;  // sic: the game's own spelling
  // Low (x) and high (y) bound of the uniform draw.
  Vector2 random{1, 1};
};

}  // namespace inward
