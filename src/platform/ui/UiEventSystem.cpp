#include "platform/ui/UiEventSystem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiGraphic.h"

namespace inward {
namespace {

Button* HandlerOf(UiGraphic* g) {
  if (!g) return nullptr;
  for (GameObject* o = g->gameObject; o; o = o->Parent()) {
    for (Button* b : o->GetComponents<Button>()) {
      if (b->IsEnabled()) return b;
    }
  }
  return nullptr;
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& e) : engine(e) {}

UiEventSystem& UiEventSystem::Current() { return Engine::Current().Service<UiEventSystem>(); }

UiGraphic* UiEventSystem::RaycastGraphic(Vector2 screen) const {
  Renderer* renderer = engine.FindService<Renderer>();
  if (!renderer) return nullptr;
  const auto canvases = Canvas::RootCanvases(*renderer);
  const int w = renderer->ScreenWidth(), h = renderer->ScreenHeight();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    UiGraphic* top = nullptr;
    // The last graphic drawn over the point is the one on top.
    (*it)->ForEachGraphic(w, h, [&](UiGraphic& g, const UiSpace& space) {
      if (g.raycastTarget && RectTransform::Contains(space, screen)) top = &g;
    });
    if (top) return top;
  }
  return nullptr;
}

Button* UiEventSystem::ButtonAt(Vector2 screen) const { return HandlerOf(RaycastGraphic(screen)); }

bool UiEventSystem::IsPointerOverUi() const {
  Input* input = engine.FindService<Input>();
  return input && RaycastGraphic(input->PointerPosition()) != nullptr;
}

void UiEventSystem::OnInput() {
  Input& input = engine.Service<Input>();
  input.EnsureFrame();
  // Nothing moved and nothing is held: the hover from last frame still stands (a widget that
  // moved under a still pointer is picked up at the next pointer event).
  if (!input.PointerActive() && !pressed && !input.ButtonHeld(0)) return;

  if (input.ButtonDown(0)) pressed = ButtonAt(input.PressPosition(0));
  if (input.ButtonUp(0)) {
    Button* target = pressed.Get();
    pressed = nullptr;
    if (target && ButtonAt(input.ReleasePosition(0)) == target) target->Click();
  }
  hovered = ButtonAt(input.PointerPosition());
}

}  // namespace inward
