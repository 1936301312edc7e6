#pragma once
// ManyColors: the toolkit's palette of 26 named colours (8-bit values), one operation per colour
// named like WRTC, and BringColor to look one up by its WRTC value. The G_Mint operation is
// G_Mint_WIP (it was never finished and shows the G_Moss colour).
#include "platform/math/Math.h"
#include "toolkit/WRTC.h"

namespace inward {

class ManyColors {
public:
  // The palette colour of `value`; G_Mint gives the G_Moss colour; a value outside the
  // enumeration gives opaque white.
  static Color BringColor(WRTC value);

  static Color Transparent() { return Color::FromBytes(0, 0, 0, 0); }
  static Color Red() { return Color::FromBytes(255, 0, 0, 255); }
  static Color R_Cherry() { return Color::FromBytes(212, 10, 22, 255); }
  static Color R_Wine() { return Color::FromBytes(126, 10, 13, 255); }
  static Color Green() { return Color::FromBytes(0, 255, 0, 255); }
  static Color G_Lemon() { return Color::FromBytes(203, 255, 55, 255); }
  static Color G_Militia() { return Color::FromBytes(149, 150, 107, 255); }
  static Color G_Mint_WIP() { return Color::FromBytes(96, 115, 69, 255); }
  static Color G_Moss() { return Color::FromBytes(96, 115, 69, 255); }
  static Color Blue() { return Color::FromBytes(0, 0, 255, 255); }
  static Color B_Lavanda() { return Color::FromBytes(141, 154, 246, 255); }
  static Color B_Metallic() { return Color::FromBytes(120, 135, 160, 255); }
  static Color Yellow() { return Color::FromBytes(255, 255, 0, 255); }
  static Color Y_Orange() { return Color::FromBytes(255, 132, 0, 255); }
  static Color Y_Pastel() { return Color::FromBytes(245, 214, 187, 255); }
  static Color Cyan() { return Color::FromBytes(0, 255, 255, 255); }
  static Color C_GreenWater() { return Color::FromBytes(78, 201, 176, 255); }
  static Color C_Sky() { return Color::FromBytes(90, 190, 253, 255); }
  static Color White() { return Color::FromBytes(255, 255, 255, 255); }
  static Color W_Black() { return Color::FromBytes(0, 0, 0, 255); }
  static Color W_Gray() { return Color::FromBytes(128, 128, 128, 255); }
  static Color W_GrayDark() { return Color::FromBytes(64, 64, 64, 255); }
  static Color W_GrayLight() { return Color::FromBytes(192, 192, 192, 255); }
  static Color Magenta() { return Color::FromBytes(255, 0, 255, 255); }
  static Color M_Pink() { return Color::FromBytes(255, 123, 150, 255); }
  static Color M_Purple() { return Color::FromBytes(100, 0, 200, 255); }
};

}  // namespace inward
