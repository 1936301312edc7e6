#pragma once
// UiGraphic: base of the interface's drawn widgets (UiImage, UiText). A graphic under an active
// canvas draws itself into its RectTransform's rectangle. With raycastTarget set it also catches
// the pointer: a press lands on the topmost such graphic under it, and goes to the nearest Button
// on that graphic's object or above it (see UiEventSystem).
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace inward {

class Button;
struct RendererPass;

class UiGraphic : public Component {
public:
  Color color = Color::White();
  bool raycastTarget = true;

  // The tint of the button this graphic shows (normal, pressed, disabled...), white otherwise.
  Color Tint() const;
  // color x Tint().
  Color EffectiveColor() const { return color * Tint(); }

  // Draws into `space` (called by the renderer, for active and enabled graphics only).
  virtual void DrawUi(RendererPass& pass, const UiSpace& space) = 0;

private:
  friend class Button;
  Ref<Button> tintSource;
};

}  // namespace inward
