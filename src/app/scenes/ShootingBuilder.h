#pragma once
// ShootingBuilder: the shooting piece of the game scene: the launcher with its aiming arrow, aim guide,
// turn timer and automatic-shooting controls; the ball set with its pool template and its own outer
// safety walls; the two border blockers with their detection zones.
#include "field/BoardContent.h"
#include "shooting/ShootingContent.h"

namespace inward {

class GameObject;
class NewBulletsController;
class NewCenterThrow;
class NewestBorderSystem;
class Scene;

class ShootingBuilder {
public:
  struct Pieces {
    NewCenterThrow* launcher = nullptr;
    NewBulletsController* balls = nullptr;
    NewestBorderSystem* borders = nullptr;  // blockers at stage 0
  };

  static Pieces Build(Scene& scene, GameObject* parent, const BoardContent& board, const ShootingContent& shooting);
};

}  // namespace inward
