/*
 * Works out where a widget's rectangle lies on screen and answers corner, bounds and hit queries
 * from that. SpaceOf climbs to the root canvas, and on the way back SpaceIn places each
 * RectTransform inside its parent's space. Nothing is cached, so each query repeats the climb;
 * Corners and Contains take a space that is already computed. An invalid space passes through and
 * ends as zeros or false.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace inward {

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

// The anchor doubles as the pivot: anchor (1,1) with position (-10,-10) puts the widget's
// upper-right corner 10 units in from the parent's on both axes.
void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

UiSpace RectTransform::SpaceIn(const UiSpace& parent) const {
  if (!parent.valid) return parent;
  const Vector2 pmin{parent.rect.x, parent.rect.y};
  const Vector2 psize{parent.rect.width, parent.rect.height};
  const Vector2 amin{pmin.x + anchorMin.x * psize.x, pmin.y + anchorMin.y * psize.y};
  const Vector2 amax{pmin.x + anchorMax.x * psize.x, pmin.y + anchorMax.y * psize.y};
  // With anchors 0 and 1 across a parent 400 wide, a sizeDelta of -20 gives 380; with equal
  // anchors the size is sizeDelta alone.
  const Vector2 size = (amax - amin) + sizeDelta;
  const Vector3 lp = transform->LocalPosition();
  const Vector2 pivotAt{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x + lp.x,
                        amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y + lp.y};
  const Vector3 e = transform->LocalEulerAngles();
  const Vector3 s = transform->LocalScale();
  // A y turn of 60 degrees halves the width; beyond 90 the factor is negative and mirrors the
  // widget.
  const float sx = s.x * (e.y != 0 ? std::cos(e.y * Mathf::Deg2Rad) : 1.f);
  const float sy = s.y * (e.x != 0 ? std::cos(e.x * Mathf::Deg2Rad) : 1.f);
  UiSpace out;
  out.valid = true;
  // Read from right to left: scale and turn happen about the pivot, then the pivot moves to its
  // place in the parent. Another order would turn or scale the offset too.
  out.toScreen = parent.toScreen * Affine2D::Translation(pivotAt) * Affine2D::Rotation(e.z) * Affine2D::Scale({sx, sy});
  out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return out;
}

UiSpace RectTransform::SpaceOf(const GameObject& o) {
  if (const Canvas* c = o.GetComponent<Canvas>(); c && c->IsRootCanvas()) {
    const Renderer& r = Renderer::Current();
    return c->RootSpace(r.ScreenWidth(), r.ScreenHeight());
  }
  const GameObject* parent = o.Parent();
  if (!parent) return {};
  const UiSpace ps = SpaceOf(*parent);
  if (!ps.valid) return ps;
  // Without a RectTransform, the object's own Transform has no effect on the space.
  if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->SpaceIn(ps);
  return ps;
}

UiSpace RectTransform::ComputeSpace() const { return SpaceOf(*gameObject); }

std::array<Vector2, 4> RectTransform::Corners(const UiSpace& s) {
  if (!s.valid) return {};
  const Rect& r = s.rect;
  return {s.toScreen.Apply({r.x, r.y}), s.toScreen.Apply({r.x, r.y + r.height}),
          s.toScreen.Apply({r.x + r.width, r.y + r.height}), s.toScreen.Apply({r.x + r.width, r.y})};
}

bool RectTransform::Contains(const UiSpace& s, Vector2 screen) {
  if (!s.valid) return false;
  // Testing in local units keeps the check exact for turned rectangles, where ScreenRect would be
  // too large.
  const Vector2 local = s.toScreen.Inverse().Apply(screen);
  const Rect& r = s.rect;
  // Rects with a negative size (sizeDelta below the anchor span) still hit-test their area.
  const float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
  const float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
  return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const { return Corners(ComputeSpace()); }

Rect RectTransform::ScreenRect() const {
  const UiSpace s = ComputeSpace();
  if (!s.valid) return {};
  const auto c = Corners(s);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return Contains(ComputeSpace(), screen); }

}  // namespace inward
