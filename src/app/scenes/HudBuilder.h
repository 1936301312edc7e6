#pragma once
// HudBuilder: the game-flow part of the game scene that play talks to: the heads-up display (score,
// turn score, block banner, ball and brick counts, pause button) and the game-over panel, inactive.
#include "field/BoardContent.h"

namespace inward {

class Corners;
class GameObject;
class GameOverPanel;
class Scene;

class HudBuilder {
public:
  struct Parts {
    Corners* hud = nullptr;
    GameOverPanel* gameOver = nullptr;
  };

  // Laid out in the corners of the content's camera view.
  static Parts Build(Scene& scene, GameObject* parent, const BoardContent& content);
};

}  // namespace inward
