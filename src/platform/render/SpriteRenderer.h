#pragma once
// SpriteRenderer: draws a Sprite (a procedural shape or an image) centred on its object, `size`
// world units across before the object's scale, turned with its rotation, tinted by `color`
// (alpha included). An empty sprite draws nothing. See RendererComponent for the draw order.
//
//   auto* r = cell->AddComponent<SpriteRenderer>();
//   r->sprite = Sprite::Hexagon();          // flat-top hexagon, corner to corner = size.x
//   r->color = {0.9f, 0.3f, 0.2f, 1};
//   r->sortingOrder = 1;
//
// With a `material` the shape is filled by the material's shader (Material.h) instead of the flat
// colour; `color` still tints it (white leaves the material's colours as they are). A texture
// sprite with a material fills its square.
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/Sprite.h"

namespace inward {

class SpriteRenderer : public RendererComponent {
public:
  Sprite sprite = Sprite::Shape(SpriteShape::Square);
  Color color = Color::White();
  // Multiplies `color` when drawn: a look the scene gives renderers whose `color` the game sets.
  Color tint = Color::White();
  Vector2 size{1, 1};  // world units, scaled by the transform
  bool flipX = false;
  bool flipY = false;
  MaterialPtr material;  // null: drawn in `color`

  void Draw(RendererPass& pass) override;
};

}  // namespace inward
