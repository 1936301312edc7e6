#pragma once
// UiText: interface text in its rect, in the bundled font. `fontSize` is in canvas units. With
// richText on, the tags of UiRichText apply; lines break at '\n' and, with enableWordWrapping,
// at spaces (or inside a word longer than the rect) to stay within the rect's width.
// Text overflows the rect's height rather than being cut.
//
// Inline sprites (<sprite index=N>) are one em square, drawn from `spriteSheet[N]`; with an empty
// sheet index 0 is a built-in coin icon. A missing index draws nothing (logged once).
// Unlike images, text does not catch the pointer unless raycastTarget is set.
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRichText.h"

namespace inward {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSprite {
  Sprite sprite;
  Color color = Color::White();
};

class UiText : public UiGraphic {
public:
  UiText() { raycastTarget = false; }

  std::string text;
  float fontSize = 36.f;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool bold = false;
  bool enableWordWrapping = true;
  float lineSpacing = 1.f;  // multiple of the font's line height
  std::vector<TextSprite> spriteSheet;

  // Width and height of the laid-out text without wrapping, in canvas units.
  Vector2 PreferredSize();

  void DrawUi(RendererPass& pass, const UiSpace& space) override;

private:
  bool warnedSprite = false;
};

}  // namespace inward
