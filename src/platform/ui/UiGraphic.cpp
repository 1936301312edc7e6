/*
 * Looks up the linked button's current tint, or white without one.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/ui/Button.h"

namespace inward {

Color UiGraphic::Tint() const {
  const Button* b = tintSource.Get();
  return b ? b->CurrentTint() : Color::White();
}

}  // namespace inward
