#pragma once
// HudBuilder: the game-flow piece of the game scene that play talks to: the heads-up display (score,
// turn score, block banner, ball and brick counts, pause button) and the game-over panel, inactive.
#include "field/BoardContent.h"

namespace inward {

class Corners;
class GameObject;
class GameOverPanel;
class Scene;

class HudBuilder {
public:
  struct Pieces {
    Corners* hud = nullptr;
    GameOverPanel* gameOver = nullptr;
  };

  // Laid out in the corners of the content's camera view.
  static Pieces Build(Scene& scene, GameObject* parent, const BoardContent& content);
};

}  // namespace inward
