#pragma once
// UiRichText: the tag parser of interface text. Text splits into runs of one style:
//   <color=#RGB|#RRGGBB|#RRGGBBAA|name> ... </color>   colour (names: white black red green blue
//                                                      yellow orange purple grey)
//   <b> ... </b>                                       bold
//   <size=N|Npx|N%|Nem> ... </size>                    font size (% and em of the base size)
//   <mspace=N|Npx|Nem> ... </mspace>                   every character advances by the same amount
//                                                      (em: of the current size), glyphs centred
//   <sprite index=N> or <sprite=N>                     one inline sprite of the text's sprite sheet
// Colour and size nest; anything else between '<' and '>' (and a lone '<') is plain text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace inward {

struct TextRun {
  std::string text;       // UTF-8, may hold '\n'; empty for a sprite
  int spriteIndex = -1;   // >= 0: this run is one inline sprite
  bool hasColor = false;  // false: the text's own colour
  Color color{};
  bool bold = false;
  float size = 0;       // font size, canvas units
  float monospace = 0;  // advance per character, canvas units; 0 = proportional

  bool SameStyle(const TextRun& o) const {
    return spriteIndex < 0 && o.spriteIndex < 0 && hasColor == o.hasColor && (!hasColor || color == o.color) &&
           bold == o.bold && size == o.size && monospace == o.monospace;
  }
  bool operator==(const TextRun& o) const { return text == o.text && spriteIndex == o.spriteIndex && SameStyle(o); }
};

class UiRichText {
public:
  static std::vector<TextRun> Parse(std::string_view text, float baseSize, bool baseBold = false);
  // One run of the whole text, tags and all (rich text off).
  static std::vector<TextRun> Plain(std::string_view text, float baseSize, bool baseBold = false);
  // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name; false when it is none of these.
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace inward
