#include "app/scenes/TutorialBuilder.h"

#include "app/scenes/UiPieces.h"
#include "flow/Corners.h"
#include "flow/TutorialScript.h"
#include "game/REF.h"
#include "game/UiStyle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shooting/NewBulletsController.h"

namespace inward {

namespace {
// The stage box: across the top, three lines of the stage type; it ends above the board's highest
// bricks at 9:16. (Rects are placed by the anchored edge: the top of the box, the bottom of SKIP.)
constexpr float kBoxHeight = 320;
constexpr float kBoxPadding = 28;
// SKIP fits under the board's bottom wall at 9:16.
constexpr float kSkipWidth = 340, kSkipHeight = 110;
}  // namespace

void TutorialBuilder::Build(Scene& scene) {
  static const BoardContent board = BoardContent::LoadShipped();
  static const ShootingContent shooting = ShootingContent::LoadShipped();
  static const TutorialContent tutorial = TutorialContent::LoadShipped(board);
  BuildScene(scene, board, shooting, tutorial);
}

TutorialBuilder::Pieces TutorialBuilder::BuildScene(Scene& scene, const BoardContent& board, const ShootingContent& shooting,
                                               const TutorialContent& tutorial) {
  using namespace scenes;
  Pieces p;
  p.camera = GameSceneBuilder::AddCamera(scene, board)->GetComponent<Camera>();
  p.field = GameSceneBuilder::Build(scene, board, shooting);
  p.field.balls->ballSpeed = ballSpeed;
  // No score, no pause, no block banner: the display and its pause canvas stay off.
  if (p.field.hud) p.field.hud->gameObject->SetActive(false);
  if (GameObject* pause = scene.FindObjectByName("PauseCanvas", true)) pause->SetActive(false);

  p.canvas = AddCanvas(scene, nullptr, "TutorialCanvas", canvasOrder);
  const float boxWidth = ui::referenceWidth - 2 * ui::margin;
  GameObject* box = AddRect(scene, p.canvas, "StageBox", {0.5f, 1}, {boxWidth, kBoxHeight},
                            {0, -ui::margin});
  p.textBg = AddFill(*box, Color::Clear(), 0.12f);
  p.targetText = AddLabel(scene, box, "StageText", {0.5f, 0.5f},
                          {boxWidth - 2 * kBoxPadding, kBoxHeight - 2 * kBoxPadding}, {}, "", ui::heading, ui::text,
                          TextAnchor::MiddleCenter, false);
  p.skipButton = AddButton(scene, p.canvas, "SkipButton", {0.5f, 0}, {kSkipWidth, kSkipHeight},
                           {0, ui::margin}, "SKIP", ui::panelRaised, ui::textDim, ui::body);

  GameObject* o = scene.CreateObject("Tutorial");
  p.script = o->AddComponent<TutorialScript>();
  TutorialScript& s = *p.script;
  s.tutorialBlocks = tutorial.tutorialBlocks;
  s.SetTexts(tutorial.texts);
  s.skipButton = p.skipButton;
  s.targetText = p.targetText;
  s.textBg = p.textBg;
  s.reference = p.field.reference;
  s.cam = p.camera;
  s.dangerRing = board.dangerDefault.bricks;
  return p;
}

}  // namespace inward
