#pragma once
// UiStyle: the one type scale, spacing and palette of the game's screens, so that every panel reads
// alike. Canvas units: every canvas of the game scene is 1080 wide (reference 1080 x 1920, scaled
// with the width), so 1 unit is half a pixel at 540 x 960 and one pixel at 1080 x 1920; taller
// screens get more height, never less width. Anchor panels to the top or bottom edge (or centre)
// so they hold from 9:16 to 9:21.
#include "platform/math/Math.h"

namespace inward::ui {

inline constexpr float referenceWidth = 1080, referenceHeight = 1920;

// Type scale (font sizes in canvas units). Nothing smaller than `small`: 18 px at 540 wide.
inline constexpr float display = 200;  // the big score of game over
inline constexpr float title = 110;    // panel titles ("CLEARED MODE", "PAUSED")
inline constexpr float heading = 72;   // the HUD score, place lines, button captions
inline constexpr float body = 52;      // statistics lines, HUD counts
inline constexpr float caption = 40;   // labels over numbers, hints
inline constexpr float small = 36;

// Spacing.
inline constexpr float margin = 48;       // from the screen edges
inline constexpr float gap = 28;          // between related items
inline constexpr float buttonHeight = 150;
inline constexpr float buttonWidth = 520;
inline constexpr float iconButton = 120;  // square buttons (pause)

// Palette.
inline constexpr Color background{0.035f, 0.038f, 0.05f, 1};
inline constexpr Color panel{0.07f, 0.078f, 0.105f, 0.96f};     // full-screen panels
inline constexpr Color panelRaised{0.12f, 0.13f, 0.17f, 1};    // buttons, cards
inline constexpr Color text{0.93f, 0.94f, 0.95f, 1};
inline constexpr Color textDim{0.58f, 0.62f, 0.7f, 1};
inline constexpr Color timeAccent{0.2f, 0.6f, 0.86f, 1};      // the Time mode (the bricks' blue)
inline constexpr Color hitsAccent{0.95f, 0.61f, 0.07f, 1};    // the Hits mode
inline constexpr Color classicAccent{0.61f, 0.35f, 0.71f, 1}; // the classic variant
inline constexpr Color danger{0.86f, 0.2f, 0.24f, 1};
inline constexpr Color pressedTint{0.75f, 0.75f, 0.8f, 1};    // a button's pressed state

}  // namespace inward::ui
