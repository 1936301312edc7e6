#pragma once
// ColorMode: one authored palette of the palette drifter, as CanvasColorControl switches them.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace inward {

struct ColorMode {
  std::string name;
  std::vector<Color> colors;
  float betweenTime = 1;
  float betweenSpeed = 10;
  bool random = true;
};

}  // namespace inward
