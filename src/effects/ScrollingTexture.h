#pragma once
// ScrollingTexture: every frame sets each entry's texture offset to `offset`, then adds
// `speed` / 100 to it. On a Gradient material the "_BaseMap" offset shifts the palettes
// (Material.h), so a scrolling texture drifts a gradient's bands.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace inward {

struct ScrollingMaterials {
  MaterialPtr material;
  std::string texture_name = "_BaseMap";
  Vector2 speed{};
  Vector2 offset{};
};

class ScrollingTexture : public Component {
public:
  std::vector<ScrollingMaterials> materials;

protected:
  void Update() override;
};

}  // namespace inward
