#pragma once
// CanvasColorControl: switches the palette of a palette drifter (OColorSwift) between authored
// palettes, e.g. the calm background and the alarm one when a brick nears the centre.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "toolkit/ColorMode.h"

namespace inward {

class OColorSwift;

class CanvasColorControl : public Component {
public:
  std::vector<ColorMode> colors;
  Ref<OColorSwift> target;
  int lastColorValue = 0;

  // For a valid palette index: the target takes palette `num` (colours, timing, order) and
  // restarts from its first colour; `lastColorValue` = num. Otherwise nothing changes (logged).
  void SetNewColorValues(int num);
};

}  // namespace inward
