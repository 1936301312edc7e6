#include "platform/render/RendererComponent.h"

#include "platform/render/Renderer.h"

namespace inward {
namespace {
std::uint64_t nextCreationIndex = 1;
}

RendererComponent::RendererComponent() : creationIndex(nextCreationIndex++) {}

RendererComponent::~RendererComponent() {
  if (owner) owner->Unregister(this);
}

void RendererComponent::OnEnable() { Renderer::Current().Register(this); }

void RendererComponent::OnDisable() {
  if (owner) owner->Unregister(this);
}

}  // namespace inward
