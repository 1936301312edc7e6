#pragma once
// HexagonRotateAnim: a decorative hexagon that turns by `value` degrees about its x, y and z axes
// every fixed step; each component is drawn at start-up between r and r2.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

class HexagonRotateAnim : public Component {
public:
  float r = -0.25f;
  float r2 = 0.25f;
  Vector3 value{};

protected:
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace inward
