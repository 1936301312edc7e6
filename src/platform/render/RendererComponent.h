#pragma once
// RendererComponent: base of everything the renderer draws in the world (SpriteRenderer,
// WorldText). While active and enabled it is on the renderer's list; the renderer draws the list
// sorted by sortingOrder, then by creation order (older first, so newer ones are on top).
#include <cstdint>

#include "platform/core/Component.h"

namespace inward {

struct RendererPass;
class Renderer;

class RendererComponent : public Component {
public:
  RendererComponent();
  ~RendererComponent() override;

  int sortingOrder = 0;
  // Stable tie-breaker for equal sorting orders: increases with every renderer made in this engine.
  std::uint64_t CreationIndex() const { return creationIndex; }

  // Draws this renderer; called by the renderer only for active, enabled ones.
  virtual void Draw(RendererPass& pass) = 0;

protected:
  // Final: the list membership must follow activation exactly.
  void OnEnable() final;
  void OnDisable() final;

private:
  friend class Renderer;
  std::uint64_t creationIndex;
  Renderer* owner = nullptr;  // set while listed; cleared by the renderer when it goes first
};

}  // namespace inward
