/*
 * Applies each offset before advancing it, so an authored starting offset is shown first.
 */
#include "effects/ScrollingTexture.h"

namespace inward {

void ScrollingTexture::Update() {
  for (ScrollingMaterials& m : materials) {
    if (m.material) m.material->SetTextureOffset(m.texture_name, m.offset);
    m.offset = m.offset + m.speed / 100.f;
  }
}

}  // namespace inward
