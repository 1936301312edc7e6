/*
 * Supplies a circle's local radius as its shape and marks the cached world shape stale when it
 * changes.
 */
#include "platform/physics/CircleCollider2D.h"

namespace inward {

void CircleCollider2D::SetRadius(float localRadius) {
  if (radius == localRadius) return;
  radius = localRadius;
  MarkShapeChanged();
}

Collider2D::LocalShape CircleCollider2D::GetLocalShape() const {
  LocalShape s;
  s.circle = true;
  s.radius = radius;
  return s;
}

}  // namespace inward
