#pragma once
// WRTC: the names of the toolkit's palette colours (ManyColors), grouped by tens per hue.
#include <string_view>

namespace inward {

enum class WRTC : int {
  Transparent = 0,
  Red = 10, R_Cherry = 11, R_Wine = 12,
  Green = 20, G_Lemon = 21, G_Militia = 22, G_Mint = 23, G_Moss = 24,
  Blue = 30, B_Lavanda = 31, B_Metallic = 32,
  Yellow = 40, Y_Orange = 41, Y_Pastel = 42,
  Cyan = 50, C_GreenWater = 51, C_Sky = 52,
  White = 60, W_Black = 61, W_Gray = 62, W_GrayDark = 63, W_GrayLight = 64,
  Magenta = 70, M_Pink = 71, M_Purple = 72,
};

// The enumerator's name ("R_Cherry"); empty for a value outside the enumeration.
std::string_view WRTCName(WRTC value);

}  // namespace inward
