#pragma once
// WRT: tints for debug messages. Tint hands "text:Colour:b;" to the styled print, which turns such
// markup into rich text (colour and bold tags) and returns it; nothing is written anywhere. The
// one-colour tints and Writing are switched off: they return empty text, so messages built with
// them print nothing.
#include <string>
#include <string_view>

#include "toolkit/WRTC.h"

namespace inward {

class WRT {
public:
  // StyledPrint(text + ":" + the colour's WRTC name + ":b;").
  static std::string Tint(WRTC color, std::string_view text);
  // Markup "text:Colour:flags;" (one or more segments; flags b bold, i italic) to rich text:
  // <color=#RRGGBBAA><b>text</b></color>. Segments that do not fit the markup come back as they are.
  static std::string StyledPrint(std::string_view markup);
  static std::string Writing(std::string_view) { return {}; }
  static std::string Transparent(std::string_view) { return {}; }
  static std::string Red(std::string_view) { return {}; }
  static std::string R_Cherry(std::string_view) { return {}; }
  static std::string R_Wine(std::string_view) { return {}; }
  static std::string Green(std::string_view) { return {}; }
  static std::string G_Lemon(std::string_view) { return {}; }
  static std::string G_Militia(std::string_view) { return {}; }
  static std::string G_Mint(std::string_view) { return {}; }
  static std::string G_Moss(std::string_view) { return {}; }
  static std::string Blue(std::string_view) { return {}; }
  static std::string B_Lavanda(std::string_view) { return {}; }
  static std::string B_Metallic(std::string_view) { return {}; }
  static std::string Yellow(std::string_view) { return {}; }
  static std::string Y_Orange(std::string_view) { return {}; }
  static std::string Y_Pastel(std::string_view) { return {}; }
  static std::string Cyan(std::string_view) { return {}; }
  static std::string C_GreenWater(std::string_view) { return {}; }
  static std::string C_Sky(std::string_view) { return {}; }
  static std::string White(std::string_view) { return {}; }
  static std::string W_Black(std::string_view) { return {}; }
  static std::string W_Gray(std::string_view) { return {}; }
  static std::string W_GrayDark(std::string_view) { return {}; }
  static std::string W_GrayLight(std::string_view) { return {}; }
  static std::string Magenta(std::string_view) { return {}; }
  static std::string M_Pink(std::string_view) { return {}; }
  static std::string M_Purple(std::string_view) { return {}; }
};

}  // namespace inward
