#include "shooting/NewCenterThrow.h"

#include "platform/render/SpriteRenderer.h"

namespace inward {

void NewCenterThrow::HidingAuto() {
  shootingItself = false;
  if (autoObj) autoObj->SetActive(false);
}

void NewCenterThrow::TintArrow(Color color) {
  if (!arrowAnchor || arrowAnchor->Owner().ChildCount() == 0) return;
  if (auto* arrow = arrowAnchor->Owner().Child(0)->GetComponent<SpriteRenderer>()) arrow->color = color;
}

}  // namespace inward
