/*
 * Keeps a rectangle's four local corners in step with its size and supplies them as a polygon
 * shape.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace inward {

void BoxCollider2D::SetSize(Vector2 localSize) {
  if (size == localSize) return;
  size = localSize;
  UpdateCorners();
  MarkShapeChanged();
}

void BoxCollider2D::UpdateCorners() {
  // Size (-2, 4) gives half extents 1 and 2.
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  corners[0] = {-hx, -hy};
  corners[1] = {hx, -hy};
  corners[2] = {hx, hy};
  corners[3] = {-hx, hy};
}

Collider2D::LocalShape BoxCollider2D::GetLocalShape() const {
  LocalShape s;
  s.points = corners;
  s.count = 4;
  return s;
}

}  // namespace inward
