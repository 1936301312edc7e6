#pragma once
// ShootingBuilder: the shooting part of the game scene: the launcher with its aiming arrow, the ball
// set and the two border blockers.
#include "field/BoardContent.h"

namespace inward {

class GameObject;
class NewBulletsController;
class NewCenterThrow;
class NewestBorderSystem;
class Scene;

class ShootingBuilder {
public:
  struct Parts {
    NewCenterThrow* launcher = nullptr;
    NewBulletsController* balls = nullptr;
    NewestBorderSystem* borders = nullptr;  // blockers at stage 0
  };

  static Parts Build(Scene& scene, GameObject* parent, const BoardContent& content);
};

}  // namespace inward
