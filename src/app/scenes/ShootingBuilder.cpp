#include "app/scenes/ShootingBuilder.h"

#include "app/scenes/SceneParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"

namespace inward {

using namespace scenes;

ShootingBuilder::Parts ShootingBuilder::Build(Scene& scene, GameObject* parent, const BoardContent& content) {
  Parts p;
  GameObject* launcherObject = scene.CreateObject("Launcher", parent);
  p.launcher = launcherObject->AddComponent<NewCenterThrow>();
  GameObject* arrowAnchor = scene.CreateObject("ArrowAnchor", launcherObject);
  GameObject* arrow = scene.CreateObject("Arrow", arrowAnchor);
  arrow->transform.SetLocalPosition({0, 0.55f, 0});
  AddSprite(*arrow, Sprite::Shape(SpriteShape::Arrow), {0.22f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.425f}, warningOrder);
  p.launcher->arrowAnchor = &arrowAnchor->transform;
  AddSprite(*launcherObject, Sprite::Shape(SpriteShape::Circle), {0.34f, 0.34f}, {0.85f, 0.85f, 0.85f, 1}, warningOrder);

  GameObject* ballsObject = scene.CreateObject("Balls", parent);
  p.balls = ballsObject->AddComponent<NewBulletsController>();

  GameObject* bordersObject = scene.CreateObject("Borders", parent);
  p.borders = bordersObject->AddComponent<NewestBorderSystem>();
  if (content.bordersPositionsY.size() >= 3) p.borders->positionsY = content.bordersPositionsY;
  for (int side = 0; side < 2; ++side) {
    GameObject* blocker = scene.CreateObject(side == 0 ? "BlockerDown" : "BlockerUp", bordersObject);
    AddSprite(*blocker, Sprite::Shape(SpriteShape::Square), content.blockerSize, {0.12f, 0.12f, 0.14f, 1}, wallOrder);
    blocker->AddComponent<BoxCollider2D>(content.blockerSize);
    (side == 0 ? p.borders->blockerDown : p.borders->blockerUp) = &blocker->transform;
  }
  p.borders->ResetMovement();
  return p;
}

}  // namespace inward
