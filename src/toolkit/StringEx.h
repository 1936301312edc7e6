#pragma once
// StringEx: text helpers.
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace inward {

class StringEx {
public:
  // Hexadecimal colour text to a colour: one leading "#" is dropped, six digits get "FF" (opaque)
  // appended, and the text is read as a 32-bit number RRGGBBAA (so shorter texts fill from the
  // alpha end: "F00" is alpha 0x00, blue 0x0F). Text that is not hexadecimal or is longer than
  // eight digits is logged and gives opaque white.
  static Color ToColor(std::string_view color);
  // `value` in decimal, at least `width` characters with zeros in front (7 -> "0007" for 4); the
  // game pads counts and scores, which are never negative.
  static std::string Padded(long long value, int width);
};

}  // namespace inward
