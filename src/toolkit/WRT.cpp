/*
 * Turns the colour markup into rich text. StyledPrint cuts its input at semicolons and joins what
 * Segment makes of each piece; Segment finds the colour through FindColor and its value through
 * ManyColors. Tint only builds markup and passes it on.
 */
#include "toolkit/WRT.h"

#include <cstdio>

#include "toolkit/ManyColors.h"

namespace inward {

namespace {
// FindColor searches only this list, so a colour added to WRTC must be added here before markup
// can name it.
const WRTC allColors[] = {
    WRTC::Transparent,
    WRTC::Red,
    WRTC::R_Cherry,
    WRTC::R_Wine,
    WRTC::Green,
    WRTC::G_Lemon,
    WRTC::G_Militia,
    WRTC::G_Mint,
    WRTC::G_Moss,
    WRTC::Blue,
    WRTC::B_Lavanda,
    WRTC::B_Metallic,
    WRTC::Yellow,
    WRTC::Y_Orange,
    WRTC::Y_Pastel,
    WRTC::Cyan,
    WRTC::C_GreenWater,
    WRTC::C_Sky,
    WRTC::White,
    WRTC::W_Black,
    WRTC::W_Gray,
    WRTC::W_GrayDark,
    WRTC::W_GrayLight,
    WRTC::Magenta,
    WRTC::M_Pink,
    WRTC::M_Purple,
};

bool FindColor(std::string_view name, WRTC& out) {
  for (WRTC c : allColors) {
    if (WRTCName(c) == name) {
      out = c;
      return true;
    }
  }
  return false;
}

std::string Segment(std::string_view segment) {
  // Searching from the right lets the text hold colons: "a:b:Red:b" gives text "a:b", colour
  // "Red", flags "b".
  const auto flagsAt = segment.rfind(':');
  // At position 0, the flagsAt - 1 below would wrap round to npos and find the same colon again.
  if (flagsAt == std::string_view::npos || flagsAt == 0) return std::string(segment);
  const auto colorAt = segment.rfind(':', flagsAt - 1);
  if (colorAt == std::string_view::npos) return std::string(segment);
  WRTC color;
  if (!FindColor(segment.substr(colorAt + 1, flagsAt - colorAt - 1), color)) return std::string(segment);
  const std::string_view flags = segment.substr(flagsAt + 1);
  std::string text(segment.substr(0, colorAt));
  // Italic goes on first, so bold encloses it whatever the order of the flags.
  if (flags.find('i') != std::string_view::npos) text = "<i>" + text + "</i>";
  if (flags.find('b') != std::string_view::npos) text = "<b>" + text + "</b>";
  const Color c = ManyColors::BringColor(color);
  char hex[16];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a));
  return std::string("<color=") + hex + ">" + text + "</color>";
}
}  // namespace

std::string WRT::Tint(WRTC color, std::string_view text) {
  return StyledPrint(std::string(text) + ":" + std::string(WRTCName(color)) + ":b;");
}

std::string WRT::StyledPrint(std::string_view markup) {
  std::string out;
  while (!markup.empty()) {
    const auto end = markup.find(';');
    if (end == std::string_view::npos) {
      // A tail without its semicolon is copied as it stands, even if it looks like markup.
      out += markup;
      break;
    }
    out += Segment(markup.substr(0, end));
    markup.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace inward
