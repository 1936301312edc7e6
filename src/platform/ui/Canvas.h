#pragma once
// Canvas: the root of a screen-space interface, drawn over the world. Its children are laid out
// in canvas units: with scaleWithScreenSize a canvas is referenceResolution-like in size, scaled
// to the screen by a factor that follows the width (match 0), the height (match 1) or a blend of
// both (log-space, as engines' canvas scalers do); without it one canvas unit is one pixel.
// The canvas rect covers the whole screen, origin at its lower-left corner.
//
// Only root canvases draw (a Canvas under another one is laid out as a plain object of the outer
// canvas). Roots draw by sortingOrder, then creation order; see Renderer.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/ui/RectTransform.h"

namespace inward {

class Renderer;
class UiGraphic;

class Canvas : public Component, public ScreenOverlay {
public:
  Canvas();
  ~Canvas() override;

  int sortingOrder = 0;
  bool scaleWithScreenSize = true;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;

  // Screen pixels per canvas unit for a screen of `width` x `height` pixels.
  float ScaleFactor(int width, int height) const;
  // At the current screen size.
  float ScaleFactor() const;
  // The canvas size in canvas units at the current screen size.
  Vector2 Size() const;
  bool IsRootCanvas() const;
  UiSpace RootSpace(int width, int height) const;
  std::uint64_t CreationIndex() const { return creationIndex; }

  // Active root canvases in drawing order (the last one is on top).
  static std::vector<Canvas*> RootCanvases(const Renderer& renderer);

  // Visits every active, enabled graphic under this canvas in drawing order with its space.
  void ForEachGraphic(int width, int height, const std::function<void(UiGraphic&, const UiSpace&)>& visit) const;

protected:
  void OnEnable() final;
  void OnDisable() final;

  int OverlayOrder() const override { return sortingOrder; }
  std::uint64_t OverlayCreation() const override { return creationIndex; }
  bool OverlayVisible() const override;
  void DrawOverlay(RendererPass& pass) override;

private:
  std::uint64_t creationIndex;
};

}  // namespace inward
