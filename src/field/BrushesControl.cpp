/*
 * Leaves each direct child inactive until other code activates it.
 */
#include "field/BrushesControl.h"

#include "platform/core/GameObject.h"

namespace inward {

void BrushesControl::Awake() {
  for (const auto& child : gameObject->Children()) child->SetActive(false);
}

}  // namespace inward
