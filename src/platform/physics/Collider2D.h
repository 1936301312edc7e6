#pragma once
// Collider2D: the common base of the 2D shapes that Physics2D queries see (CircleCollider2D,
// BoxCollider2D, PolygonCollider2D).
//
// A collider takes part in queries and contacts while it is enabled and its object is active in the
// hierarchy: it joins the current engine's Physics2D at OnEnable and leaves at OnDisable. Its layer is
// its GameObject's `layer`, read at query time. The world shape is the local shape (plus `Offset()`)
// mapped through the object's world transform, rotation and scale included (a circle takes the larger
// of the two axis scales). Shape values go through setters so the cached world shape is refreshed
// before the next query; a moved object is picked up by itself (transform events).
// A shape without area (radius or size 0, fewer than three distinct points) takes no part.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

class Physics2D;
namespace detail {
struct Physics2DWorld;
}

class Collider2D : public Component {
public:
  Collider2D();
  ~Collider2D() override;

  // A trigger is reported by queries while Physics2D::queriesHitTriggers is set (the default), and its
  // contacts call OnTrigger*2D (on both objects) instead of OnCollision*2D.
  bool isTrigger = false;
  // Contact callbacks cost pair tests, so only triggers and colliders with this flag look for them.
  // A pair of two colliders that do neither is never tested and gets no calls.
  bool reportContacts = false;

  // Local offset of the shape from the object's origin (before scale and rotation).
  Vector2 Offset() const { return offset; }
  void SetOffset(Vector2 localOffset);

  // World bounds of the shape as queries see it; an empty rect at the origin when the collider takes no
  // part (disabled, inactive, degenerate).
  Rect Bounds() const;
  // True when the world point lies inside the shape or on its edge. False when the collider takes no part.
  bool OverlapPoint(Vector2 worldPoint) const;
  // True while the collider is registered with a physics service (active, enabled, not yet disabled).
  bool IsInPhysics() const { return physics != nullptr; }

  void OnTransformChanged() override;

protected:
  // Local geometry handed to the physics service when it builds the world shape. Polygon points are
  // local, before `offset`.
  struct LocalShape {
    bool circle = false;
    float radius = 0;
    const Vector2* points = nullptr;
    int count = 0;
  };
  virtual LocalShape GetLocalShape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this whenever their local shape changes.
  void MarkShapeChanged();

private:
  friend class Physics2D;
  friend struct detail::Physics2DWorld;
  Vector2 offset{};
  Physics2D* physics = nullptr;  // set while registered
  int record = -1;               // index of this collider's record in `physics`
};

}  // namespace inward
