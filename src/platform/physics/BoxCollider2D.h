#pragma once
// A rectangle of `Size()` centred on `Offset()` in the object's local frame; rotation and scale of
// the object apply (a sheared parent turns it into a parallelogram, which queries handle exactly).
#include "platform/physics/Collider2D.h"

namespace inward {

class BoxCollider2D final : public Collider2D {
public:
  BoxCollider2D() { UpdateCorners(); }
  explicit BoxCollider2D(Vector2 localSize) : size(localSize) { UpdateCorners(); }

  Vector2 Size() const { return size; }
  // Local units, width and height; negative values count as their magnitude, a zero side takes the
  // collider out of play.
  void SetSize(Vector2 localSize);

private:
  LocalShape GetLocalShape() const override;
  void UpdateCorners();
  Vector2 size{1, 1};
  Vector2 corners[4];
};

}  // namespace inward
