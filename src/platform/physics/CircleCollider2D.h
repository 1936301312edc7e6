#pragma once
// A circle of `Radius()` around `Offset()` in the object's local frame. Under a non-uniform scale the
// world radius uses the larger axis scale, so the world shape stays a circle.
#include "platform/physics/Collider2D.h"

namespace inward {

class CircleCollider2D final : public Collider2D {
public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float localRadius) : radius(localRadius) {}

  float Radius() const { return radius; }
  // Local units; 0 or less takes the collider out of play until it is set again.
  void SetRadius(float localRadius);

private:
  LocalShape GetLocalShape() const override;
  float radius = 0.5f;
};

}  // namespace inward
