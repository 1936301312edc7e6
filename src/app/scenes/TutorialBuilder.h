#pragma once
// TutorialBuilder: scene 2, the tutorial. The game's own play field (GameSceneBuilder::Build: board,
// ball set, launcher, borders) under a camera, with the heads-up display and its pause hidden (the
// tutorial neither scores nor pauses, and it has no menu), and over it, on a canvas 1080 units wide
// (game/UiStyle.h):
//   "StageBox"    the stage text on its dimming background, across the top
//   "SkipButton"  SKIP at the bottom centre
// and the TutorialScript that runs the stages, with the texts and layouts of
// assets/tutorial/tutorial.json (tools/make_tutorial_content.py) and the board's danger template.
//
//   engine.scenes.RegisterScene(2, "Tutorial", TutorialBuilder::Build);
//
// The tutorial loads scene 0 when it ends or is skipped.
#include "app/scenes/GameSceneBuilder.h"

namespace inward {

class Button;
class Camera;
class GameObject;
class Scene;
class TutorialScript;
class UiImage;
class UiText;
struct TutorialContent;

class TutorialBuilder {
public:
  // Above the field and the launcher's controls.
  static constexpr int canvasOrder = 7;
  // The first block's ball speed of a game (BricksGenerator's game start).
  static constexpr float ballSpeed = 3.5f;

  struct Pieces {
    FieldScene field;
    Camera* camera = nullptr;
    TutorialScript* script = nullptr;
    GameObject* canvas = nullptr;
    UiText* targetText = nullptr;
    UiImage* textBg = nullptr;
    Button* skipButton = nullptr;
  };

  // Scene 2 from the shipped content.
  static void Build(Scene& scene);
  // Scene 2 from the given content (which must outlive the scene).
  static Pieces BuildScene(Scene& scene, const BoardContent& board, const ShootingContent& shooting,
                           const TutorialContent& tutorial);
};

}  // namespace inward
