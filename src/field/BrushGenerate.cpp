/*
 * Works once per activation: a contact with a free, non-danger cell uses the brush up, and
 * enabling it again rearms it.
 */
#include "field/BrushGenerate.h"

#include "field/GridObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"

namespace inward {

void BrushGenerate::OnEnable() {
  for (const auto& child : gameObject->Children()) child->SetActive(true);
}

void BrushGenerate::FlippingBrush(bool flipHorizontal, bool flipVertical) {
  // Negating keeps the scale's size, so the same flip made twice restores the original.
  Vector3 s = transform->LocalScale();
  if (flipVertical) s.y = -s.y;
  if (flipHorizontal) s.x = -s.x;
  transform->SetLocalScale(s);
}

void BrushGenerate::OnTriggerEnter2D(Collider2D& other) {
  GridObject* cell = other.GetComponent<GridObject>();
  if (!cell || cell->hasSomething || cell->isDanger) return;
  cell->BlockGeneration();
  gameObject->SetActive(false);
}

}  // namespace inward
