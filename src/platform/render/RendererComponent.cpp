/*
 * Lists a component with the current engine's renderer on enable and takes it off through `owner`
 * on disable or, failing that, destruction.
 */
#include "platform/render/RendererComponent.h"

#include "platform/render/Renderer.h"

namespace inward {

RendererComponent::RendererComponent() : creationIndex(detail::NextDrawOrderIndex()) {}

RendererComponent::~RendererComponent() {
  if (owner) owner->Unregister(this);
}

void RendererComponent::OnEnable() { Renderer::Current().Register(this); }

void RendererComponent::OnDisable() {
  if (owner) owner->Unregister(this);
}

}  // namespace inward
