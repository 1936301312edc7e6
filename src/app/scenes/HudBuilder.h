#pragma once
// HudBuilder: the heads-up display of the game scene and its pause panel, on two screen-space
// canvases 1080 units wide (see game/UiStyle.h) anchored to the screen's edges, so they hold from
// 9:16 to 9:21:
//   "Hud" canvas (order hudCanvasOrder): the score at the top centre with the turn score under it,
//     the balls per turn ("BALLS") in the top-right corner, the pause button in the top-left one
//     (inside the launcher's pause corner), the bricks on the board ("BRICKS") at the bottom left.
//     Corners sits on this canvas's object, so hiding the canvas (the menu) also stops its
//     auto-pause.
//   "PauseCanvas" (order pauseCanvasOrder): the pause panel, hidden (a full-screen dim that takes
//     every press; its first child holds "PAUSED" with RESUME and QUIT), and over it the "BLOCK n"
//     banner at the bottom centre, so the banner also reads while paused.
// Both canvases are made active; the scene's controller shows and hides them with the game.
//
//   HudBuilder::Pieces hud = HudBuilder::Build(scene, root);
//   reference->Set(REF::corners, hud.hud);  hud.hud->reference = reference;
#include "platform/core/Ref.h"

namespace inward {

class Button;
class Corners;
class GameObject;
class Scene;

class HudBuilder {
public:
  // Above the launcher's controls (5), below the full-screen panels of the game flow.
  static constexpr int hudCanvasOrder = 6;
  // Above the game's panels that can be open while a game is played.
  static constexpr int pauseCanvasOrder = 30;

  struct Pieces {
    Corners* hud = nullptr;
    GameObject* hudCanvas = nullptr;
    GameObject* pauseCanvas = nullptr;
    Button* pauseButton = nullptr;   // "PauseButton"
    Button* resumeButton = nullptr;  // "ResumeButton"
    Button* quitButton = nullptr;    // "QuitButton"
  };

  // Under `parent` (may be null: scene roots). The objects belong to the scene.
  static Pieces Build(Scene& scene, GameObject* parent);
};

}  // namespace inward
