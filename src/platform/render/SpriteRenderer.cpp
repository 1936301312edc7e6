#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"
#include "platform/render/RendererShapes.h"

namespace inward {

void SpriteRenderer::Draw(RendererPass& pass) {
  if (sprite.IsEmpty() || color.a <= 0 || pass.pixelsPerUnit <= 0) return;
  const Vector2 s{flipX ? -size.x : size.x, flipY ? -size.y : size.y};
  const Affine2D toPixels = pass.worldToPixels * RendererPass::ObjectToWorld(*gameObject) * Affine2D::Scale(s);
  if (std::fabs(toPixels.Determinant()) < 1e-6f) return;  // collapsed to a line or a point
  if (material && sprite.shape == SpriteShape::Square && pass.device.DrawMaterialRect(toPixels, color, *material)) return;
  pass.scratch.clear();
  RendererShapes::Build(sprite, {toPixels.ScaleX(), toPixels.ScaleY()}, pass.scratch);
  if (material) {
    pass.device.DrawMaterialTriangles(pass.scratch, toPixels, color, *material);
    return;
  }
  if (sprite.shape == SpriteShape::Texture) {
    const RendererDevice::Texture* tex = pass.device.LoadTexture(sprite.texture);
    if (tex) pass.device.DrawTexturedTriangles(pass.scratch, toPixels, color, *tex, sprite.region);
    return;
  }
  pass.device.DrawTriangles(pass.scratch, toPixels, color);
}

}  // namespace inward
