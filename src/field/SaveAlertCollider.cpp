/*
 * Turns the first non-empty cell in contact into danger, then switches itself off; empty cells and
 * other colliders leave it armed.
 */
#include "field/SaveAlertCollider.h"

#include "field/GridObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"

namespace inward {

void SaveAlertCollider::OnTriggerStay2D(Collider2D& other) {
  GridObject* cell = other.GetComponent<GridObject>();
  if (!cell || !cell->hasSomething || !gameObject->ActiveInHierarchy()) return;
  cell->SetAsDanger();
  if (colorControl) colorControl(1);
  gameObject->SetActive(false);
}

}  // namespace inward
