#pragma once
// BrushGenerate (and its twin BrushGenerate2): an authoring brush of trigger colliders. Enabling it
// activates its children; a cell entering it that holds nothing and is no danger cell re-applies its
// type (BlockGeneration), then the brush deactivates itself. FlippingBrush mirrors it.
#include "platform/core/Component.h"

namespace inward {

class BrushGenerate : public Component {
public:
  void FlippingBrush(bool flipHorizontal, bool flipVertical);
  void OnTriggerEnter2D(Collider2D& other) override;

protected:
  void OnEnable() override;
};

}  // namespace inward
