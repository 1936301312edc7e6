/*
 * Draws a sprite or plain rectangle as triangles built in a unit square around the origin, cut
 * there for a partial fill and mapped to pixels by one matrix. The result goes to the material,
 * the texture or the flat colour, in that order of preference. pass.scratch is reused between
 * draws, so it is cleared before building.
 */
#include "platform/ui/UiImage.h"

#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"
#include "platform/render/RendererShapes.h"

namespace inward {

void UiImage::DrawUi(RendererPass& pass, const UiSpace& space) {
  const Color c = EffectiveColor();
  if (c.a <= 0 || !space.valid) return;
  const Rect& r = space.rect;
  const Affine2D toPixels = RendererPass::ScreenToPixels(pass.height) * space.toScreen *
                            Affine2D::Translation({r.x + 0.5f * r.width, r.y + 0.5f * r.height}) *
                            Affine2D::Scale({r.width, r.height});
  // A rectangle squashed flat has no area to fill; the absolute value lets mirrored ones through.
  if (std::fabs(toPixels.Determinant()) < 1e-6f) return;
  static const Sprite kSolid = Sprite::Shape(SpriteShape::Square);
  const Sprite& shape = sprite.IsEmpty() ? kSolid : sprite;
  const bool whole = type == ImageType::Simple || fillAmount >= 1;
  // A false result falls through to the triangles below.
  if (material && whole && shape.shape == SpriteShape::Square && pass.device.DrawMaterialRect(toPixels, c, *material)) return;
  pass.scratch.clear();
  RendererShapes::Build(shape, {toPixels.ScaleX(), toPixels.ScaleY()}, pass.scratch);
  if (type == ImageType::Filled) {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (amount < 1) {
      switch (fillMethod) {
        case FillMethod::Horizontal:
          // An amount of 0.25 gives the limit -0.25, which leaves the strip from -0.5 to -0.25, or
          // from 0.25 to 0.5 for the other origin.
          if (fillOrigin == 1) RendererShapes::ClipHalfPlane(pass.scratch, {-1, 0}, amount - 0.5f);
          else RendererShapes::ClipHalfPlane(pass.scratch, {1, 0}, amount - 0.5f);
          break;
        case FillMethod::Vertical:
          if (fillOrigin == 1) RendererShapes::ClipHalfPlane(pass.scratch, {0, -1}, amount - 0.5f);
          else RendererShapes::ClipHalfPlane(pass.scratch, {0, 1}, amount - 0.5f);
          break;
        case FillMethod::Radial360: {
          static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
          // The double modulo brings negative origins into range: -1 becomes 3.
          const float start = kStart[(fillOrigin % 4 + 4) % 4];
          RendererShapes::ClipWedge(pass.scratch, start, (fillClockwise ? -360.f : 360.f) * amount);
          break;
        }
      }
    }
  }
  if (material) {
    pass.device.DrawMaterialTriangles(pass.scratch, toPixels, c, *material);
    return;
  }
  if (shape.shape == SpriteShape::Texture) {
    // If the texture does not load, nothing is drawn.
    if (const RendererDevice::Texture* tex = pass.device.LoadTexture(shape.texture)) {
      pass.device.DrawTexturedTriangles(pass.scratch, toPixels, c, *tex, shape.region);
    }
    return;
  }
  pass.device.DrawTriangles(pass.scratch, toPixels, c);
}

}  // namespace inward
