#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace inward {

// Transform events keep the cached world shape honest without a per-query scan of every collider.
Collider2D::Collider2D() { WantTransformEvents(); }

Collider2D::~Collider2D() {
  // Normally OnDisable has already left; this covers a collider dropped without its lifecycle.
  if (physics) physics->Unregister(*this);
}

void Collider2D::SetOffset(Vector2 localOffset) {
  if (offset == localOffset) return;
  offset = localOffset;
  MarkShapeChanged();
}

Rect Collider2D::Bounds() const { return physics ? physics->BoundsOf(*this) : Rect{}; }

bool Collider2D::OverlapPoint(Vector2 worldPoint) const { return physics && physics->ContainsPoint(*this, worldPoint); }

void Collider2D::OnTransformChanged() { MarkShapeChanged(); }

void Collider2D::OnEnable() { Physics2D::Current().Register(*this); }

void Collider2D::OnDisable() {
  if (physics) physics->Unregister(*this);
}

void Collider2D::MarkShapeChanged() {
  if (physics) physics->MarkDirty(*this);
}

}  // namespace inward
