#include "app/scenes/HudBuilder.h"

#include "app/scenes/ScenePieces.h"
#include "flow/Corners.h"
#include "flow/GameOverPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace inward {

using namespace scenes;

HudBuilder::Pieces HudBuilder::Build(Scene& scene, GameObject* parent, const BoardContent& content) {
  Pieces p;
  GameObject* hudObject = scene.CreateObject("Corners", parent);
  p.hud = hudObject->AddComponent<Corners>();
  const float top = content.cameraSize - 0.35f;
  const float side = content.cameraSize * content.cameraAspect - 0.5f;
  p.hud->score = AddText(*hudObject, "Score", {0, top, 0}, 0.42f, hudOrder);
  p.hud->score->text = "0000";
  p.hud->inputScore = AddText(*hudObject, "InputScore", {0, top - 0.45f, 0}, 0.3f, hudOrder);
  p.hud->showBlock = AddText(*hudObject, "ShowBlock", {0, -top, 0}, 0.36f, hudOrder);
  p.hud->ballsText = AddText(*hudObject, "Balls", {side, top, 0}, 0.3f, hudOrder);
  p.hud->bricksText = AddText(*hudObject, "Bricks", {-side + 0.6f, -top, 0}, 0.3f, hudOrder);
  GameObject* pause = scene.CreateObject("Pause", hudObject);
  pause->transform.SetLocalPosition({-side, top, 0});
  AddSprite(*pause, Sprite::Shape(SpriteShape::RoundedRectangle), {0.4f, 0.4f}, {0.3f, 0.3f, 0.32f, 1}, hudOrder);
  p.hud->pause = pause;

  GameObject* overObject = scene.CreateObject("GameOver", parent);
  p.gameOver = overObject->AddComponent<GameOverPanel>();
  overObject->SetActive(false);
  return p;
}

}  // namespace inward
