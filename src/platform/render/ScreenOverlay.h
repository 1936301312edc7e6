#pragma once
// ScreenOverlay: something drawn in screen space over the world, after every world renderer (the
// interface's canvases are). The renderer draws visible overlays by order, then creation; it knows
// nothing else of them, so the interface module sits above the renderer.
#include <cstdint>

namespace inward {

class Renderer;
struct RendererPass;

class ScreenOverlay {
public:
  ScreenOverlay() = default;
  ScreenOverlay(const ScreenOverlay&) = delete;
  ScreenOverlay& operator=(const ScreenOverlay&) = delete;

  virtual int OverlayOrder() const = 0;
  virtual std::uint64_t OverlayCreation() const = 0;
  virtual bool OverlayVisible() const = 0;
  virtual void DrawOverlay(RendererPass& pass) = 0;

protected:
  ~ScreenOverlay();
  void ListOverlay(Renderer& renderer);
  void UnlistOverlay();

private:
  friend class Renderer;
  Renderer* overlayOwner = nullptr;  // set while listed; cleared by the renderer when it goes first
};

}  // namespace inward
