#pragma once
// BrushesControl: holds the brushes; at creation every direct child (a brush) becomes inactive.
#include "platform/core/Component.h"

namespace inward {

class BrushesControl : public Component {
protected:
  void Awake() override;
};

}  // namespace inward
