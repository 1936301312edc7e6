#pragma once
// A convex polygon given by its local points (shifted by `Offset()`), in any winding. Points that do
// not form a convex polygon are replaced by their convex hull when the world shape is built, and
// fewer than three non-collinear points take the collider out of play. Starts with no points.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace inward {

class PolygonCollider2D final : public Collider2D {
public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vector2> localPoints) : points(std::move(localPoints)) {}

  const std::vector<Vector2>& Points() const { return points; }
  void SetPoints(std::vector<Vector2> localPoints);

private:
  LocalShape GetLocalShape() const override;
  std::vector<Vector2> points;
};

}  // namespace inward
