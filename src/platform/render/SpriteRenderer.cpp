/*
 * Turns one sprite into device calls for the current frame: the object's transform, the size and
 * the flips become a single matrix to pixels, and the shape becomes unit-square triangles in the
 * pass's shared scratch buffer. Hexagon outlines, and squares whose material the device fills
 * directly, skip the triangle step.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"
#include "platform/render/RendererShapes.h"

namespace inward {

void SpriteRenderer::Draw(RendererPass& pass) {
  const Color color = this->color * tint;
  if (sprite.IsEmpty() || color.a <= 0 || pass.pixelsPerUnit <= 0) return;
  const Vector2 s{flipX ? -size.x : size.x, flipY ? -size.y : size.y};
  // Applied right to left: the unit square is sized and flipped first, then placed in the world,
  // then mapped to pixels.
  const Affine2D toPixels = pass.worldToPixels * RendererPass::ObjectToWorld(*gameObject) * Affine2D::Scale(s);
  if (std::fabs(toPixels.Determinant()) < 1e-6f) return;  // collapsed to a line or a point
  if (sprite.shape == SpriteShape::HexagonOutline) {
    static const std::vector<Vector2> corners = [] {
      std::vector<Vector2> c;
      for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 3.f;
        c.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
      }
      return c;
    }();
    // At least one pixel: a height of 400 rounds to 0 and is raised to 1, 1920 gives 2.
    pass.device.DrawLineLoop(corners, toPixels, color, std::max(1, static_cast<int>(std::lround(pass.height / 960.f))));
    return;
  }
  // A false return falls through to the triangle path below.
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
