/*
 * Drains the cells in contact while a single delayed callback switches the zone off.
 */
#include "field/SaveMeCollider.h"

#include "field/GridObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedQueue.h"

namespace inward {

void SaveMeCollider::OnTriggerStay2D(Collider2D& other) {
  GridObject* cell = other.GetComponent<GridObject>();
  if (!cell) return;  // only cells are drained
  cell->energy = 0;
  // Later contacts still drain their cell but must not queue a second shutdown.
  if (closing) return;
  closing = true;
  TimedQueue::Current().Sequence(gameObject->name, this).Wait(0.5f).Call([this] {
    closing = false;
    gameObject->SetActive(false);
  });
}

}  // namespace inward
