/*
 * Lays out a tree of interface objects in canvas units and hands each live graphic, with its
 * space, to a visitor; drawing is one such visit. The renderer holds the list of overlays, which a
 * canvas joins when enabled and leaves when disabled. The scale factor ties the two unit systems
 * together: RootSpace multiplies by it to reach pixels and divides the screen size by it to get
 * the canvas rect.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererPass.h"
#include "platform/ui/UiGraphic.h"

namespace inward {
namespace {
// An object's graphics come before its children's, so children draw on top. An inactive child
// drops its whole subtree, and a child without a RectTransform passes its parent's space on
// unchanged.
void Walk(const GameObject& o, const UiSpace& space, const std::function<void(UiGraphic&, const UiSpace&)>& visit) {
  for (const auto& c : o.Components()) {
    auto* g = dynamic_cast<UiGraphic*>(c.get());
    if (g && g->IsEnabled() && !g->IsDestroyed()) visit(*g, space);
  }
  for (const auto& child : o.Children()) {
    if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
    const RectTransform* rt = child->GetComponent<RectTransform>();
    Walk(*child, rt ? rt->SpaceIn(space) : space, visit);
  }
}
}  // namespace

Canvas::Canvas() : creationIndex(detail::NextDrawOrderIndex()) {}

Canvas::~Canvas() = default;

void Canvas::OnEnable() { ListOverlay(Renderer::Current()); }

void Canvas::OnDisable() { UnlistOverlay(); }

// A nested canvas stays listed but is not visible; the test is made on each call, so a change of
// parent needs no relisting.
bool Canvas::OverlayVisible() const { return IsActiveAndEnabled() && !IsDestroyed() && IsRootCanvas(); }

void Canvas::DrawOverlay(RendererPass& pass) {
  ForEachGraphic(pass.width, pass.height, [&](UiGraphic& g, const UiSpace& space) { g.DrawUi(pass, space); });
}

std::vector<Canvas*> Canvas::RootCanvases(const Renderer& renderer) {
  std::vector<Canvas*> out;
  for (ScreenOverlay* o : renderer.Overlays()) {
    if (auto* c = dynamic_cast<Canvas*>(o)) out.push_back(c);
  }
  return out;
}

float Canvas::ScaleFactor(int width, int height) const {
  if (!scaleWithScreenSize) return 1.f;
  // Sizes below 1 are raised to 1, which keeps the division and the logarithm finite.
  const float rw = std::max(1.f, referenceResolution.x), rh = std::max(1.f, referenceResolution.y);
  const float logW = std::log2(std::max(1, width) / rw);
  const float logH = std::log2(std::max(1, height) / rh);
  // With a 1080x1920 reference, a 1080x960 screen has logs 0 and -1; match 0.5 gives 2^-0.5, about
  // 0.71.
  return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
  const Renderer& r = Renderer::Current();
  return ScaleFactor(r.ScreenWidth(), r.ScreenHeight());
}

Vector2 Canvas::Size() const {
  const Renderer& r = Renderer::Current();
  const float k = ScaleFactor(r.ScreenWidth(), r.ScreenHeight());
  return {static_cast<float>(r.ScreenWidth()) / k, static_cast<float>(r.ScreenHeight()) / k};
}

bool Canvas::IsRootCanvas() const {
  for (const GameObject* p = gameObject->Parent(); p; p = p->Parent()) {
    // A disabled canvas above does not count, so this one then acts as a root.
    if (const Canvas* c = p->GetComponent<Canvas>(); c && c->IsEnabled()) return false;
  }
  return true;
}

UiSpace Canvas::RootSpace(int width, int height) const {
  const float k = ScaleFactor(width, height);
  UiSpace s;
  s.valid = true;
  s.toScreen = Affine2D::Scale({k, k});
  s.rect = {0, 0, static_cast<float>(width) / k, static_cast<float>(height) / k};
  return s;
}

void Canvas::ForEachGraphic(int width, int height, const std::function<void(UiGraphic&, const UiSpace&)>& visit) const {
  if (!gameObject->ActiveInHierarchy()) return;
  Walk(*gameObject, RootSpace(width, height), visit);
}

}  // namespace inward
