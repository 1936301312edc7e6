#pragma once
// ClearedProperties: the look of one milestone of the level-cleared panel: the decorative shape
// (the first of `showShapes` is shown), the shape's material and the panel background's material.
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace inward {

struct ClearedProperties {
  std::vector<Sprite> showShapes;
  MaterialPtr shapeMat;
  MaterialPtr bgMat;
};

}  // namespace inward
