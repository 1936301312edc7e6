#include "app/scenes/GameSceneBuilder.h"

#include "app/scenes/BoardBuilder.h"
#include "app/scenes/HudBuilder.h"
#include "app/scenes/ShootingBuilder.h"
#include "field/BricksGenerator.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "flow/Corners.h"
#include "flow/GameOverPanel.h"
#include "game/REF.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"

namespace inward {

GameObject* GameSceneBuilder::AddCamera(Scene& scene, const BoardContent& content) {
  GameObject* o = scene.CreateObject("FieldCamera");
  o->tag = "MainCamera";
  o->transform.SetPosition({0, 0, -10});
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = content.cameraSize;
  cam->backgroundColor = {0.035f, 0.038f, 0.05f, 1};
  return o;
}

FieldScene GameSceneBuilder::Build(Scene& scene, const BoardContent& content) {
  GridObject::EnsureLayers();
  FieldScene f;
  f.root = scene.CreateObject("Field");
  f.reference = f.root->AddComponent<REF>();

  // Creation order is hierarchy order (and so update and search order): keep it.
  f.background = BoardBuilder::BuildBackground(scene, f.root, content);
  f.grid = BoardBuilder::BuildBoard(scene, f.root, content);
  const BoardBuilder::Walls walls = BoardBuilder::BuildWalls(scene, f.root, content);

  const ShootingBuilder::Parts shooting = ShootingBuilder::Build(scene, f.root, content);
  f.launcher = shooting.launcher;
  f.balls = shooting.balls;
  f.borders = shooting.borders;
  f.balls->reference = f.reference;

  const HudBuilder::Parts hud = HudBuilder::Build(scene, f.root, content);
  f.hud = hud.hud;
  f.gameOver = hud.gameOver;
  f.hud->reference = f.reference;
  f.gameOver->reference = f.reference;

  f.generator = BoardBuilder::BuildGenerator(scene, f.root, content, f.grid, walls);
  f.generator->reference = f.reference;

  f.reference->Set(REF::corners, f.hud);
  f.reference->Set(REF::bulletsController, f.balls);
  f.reference->Set(REF::centerThrow, f.launcher);
  f.reference->Set(REF::bricksGenerator, f.generator);
  f.reference->Set(REF::hexaGrid, f.grid);
  f.reference->Set(REF::borderSystem, f.borders);
  return f;
}

}  // namespace inward
