/*
 * Keeps a polygon's local points and hands them out as a borrowed pointer and count, valid until
 * SetPoints.
 */
#include "platform/physics/PolygonCollider2D.h"

namespace inward {

void PolygonCollider2D::SetPoints(std::vector<Vector2> localPoints) {
  points = std::move(localPoints);
  MarkShapeChanged();
}

Collider2D::LocalShape PolygonCollider2D::GetLocalShape() const {
  LocalShape s;
  s.points = points.data();
  s.count = static_cast<int>(points.size());
  return s;
}

}  // namespace inward
