#pragma once
// HexaRotator: turns its object about z by `directionValue` degrees every frame; the direction (+1 or
// -1, even odds) is drawn at start-up.
#include "platform/core/Component.h"

namespace inward {

class HexaRotator : public Component {
public:
  float directionValue = 1;

protected:
  void Start() override;
  void Update() override;
};

}  // namespace inward
