#pragma once
// UiImage: a sprite (or, with an empty sprite, a plain rectangle) stretched over its rect,
// tinted by `color`. As type Filled it shows only `fillAmount` (0..1) of itself:
//   Horizontal  from the left (fillOrigin 0) or the right (1)
//   Vertical    from the bottom (0) or the top (1)
//   Radial360   a sweep around the centre starting at the bottom (0), right (1), top (2) or
//               left (3), clockwise unless fillClockwise is false
// fillAmount has no effect on a Simple image, as in the engines this mirrors.
// With a `material` the (filled part of the) shape is drawn by the material's shader instead of
// the flat colour, tinted by the image's colour (Material.h, SpriteRenderer).
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiGraphic.h"

namespace inward {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public UiGraphic {
public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.f;
  MaterialPtr material;  // null: drawn in `color`

  void DrawUi(RendererPass& pass, const UiSpace& space) override;
};

}  // namespace inward
