/*
 * Resolves a palette value through one switch onto the header's colour functions, keeping no table
 * or state. A new WRTC value needs its own case here, or it comes out white.
 */
#include "toolkit/ManyColors.h"

namespace inward {

Color ManyColors::BringColor(WRTC value) {
  switch (value) {
    case WRTC::Transparent: return Transparent();
    case WRTC::Red: return Red();
    case WRTC::R_Cherry: return R_Cherry();
    case WRTC::R_Wine: return R_Wine();
    case WRTC::Green: return Green();
    case WRTC::G_Lemon: return G_Lemon();
    case WRTC::G_Militia: return G_Militia();
    // Calls G_Moss, not G_Mint_WIP; both hold the same bytes, but a change to G_Mint_WIP alone
    // would not show through this lookup.
    case WRTC::G_Mint: return G_Moss();
    case WRTC::G_Moss: return G_Moss();
    case WRTC::Blue: return Blue();
    case WRTC::B_Lavanda: return B_Lavanda();
    case WRTC::B_Metallic: return B_Metallic();
    case WRTC::Yellow: return Yellow();
    case WRTC::Y_Orange: return Y_Orange();
    case WRTC::Y_Pastel: return Y_Pastel();
    case WRTC::Cyan: return Cyan();
    case WRTC::C_GreenWater: return C_GreenWater();
    case WRTC::C_Sky: return C_Sky();
    case WRTC::White: return White();
    case WRTC::W_Black: return W_Black();
    case WRTC::W_Gray: return W_Gray();
    case WRTC::W_GrayDark: return W_GrayDark();
    case WRTC::W_GrayLight: return W_GrayLight();
    case WRTC::Magenta: return Magenta();
    case WRTC::M_Pink: return M_Pink();
    case WRTC::M_Purple: return M_Purple();
  }
  // Reached when a number without a matching case was cast to WRTC.
  return White();
}

}  // namespace inward
