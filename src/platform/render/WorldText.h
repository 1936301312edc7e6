#pragma once
// WorldText: a line of text in the world (the brick numbers), centred on its object: the middle
// of its ink box sits on the object's position. `fontSize` is the font's size in world units
// (scaled by the transform's y scale); it is drawn with the bundled font, cached by text and
// pixel size, so hundreds of short numbers a frame cost one blit each.
#include <string>

#include "platform/math/Math.h"
#include "platform/render/RendererComponent.h"

namespace inward {

class WorldText : public RendererComponent {
public:
  std::string text;
  Color color = Color::White();
  float fontSize = 0.5f;  // world units
  bool bold = false;

  void Draw(RendererPass& pass) override;
};

}  // namespace inward
