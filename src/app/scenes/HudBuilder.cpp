#include "app/scenes/HudBuilder.h"

#include "app/scenes/UiPieces.h"

#include <string>

#include "flow/Corners.h"
#include "game/UiStyle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {
namespace {

// The band above and below the board at 9:16, where the display lives: the camera frames the board
// with a half-height of about 5.55 world units and the outer walls end 4.42 from the centre, which
// leaves (5.55 - 4.42) / 11.1 of the canvas's 1920 units: about 195. Everything below stays inside.
constexpr float kTopRow = 36;  // from the top edge: tighter than the side margin, the band is shallow

GameObject* Widget(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 size,
                   Vector2 position) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->anchoredPosition = position;
  return o;
}

UiText* Label(GameObject& o, const std::string& text, float size, Color color, TextAnchor alignment, bool bold) {
  auto* t = o.AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  t->bold = bold;
  t->enableWordWrapping = false;
  return t;
}

UiImage* Plate(GameObject& o, Color color) {
  auto* image = o.AddComponent<UiImage>();
  image->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  image->color = color;
  return image;
}

// A button with the game's pressed and hovered tints.
Button* MakeButton(GameObject& o, UiImage* face) {
  auto* b = o.AddComponent<Button>();
  b->SetTargetGraphic(face);
  b->colors.normalColor = Color::White();
  b->colors.highlightedColor = {0.94f, 0.94f, 0.96f, 1};
  b->colors.pressedColor = ui::pressedTint;
  b->colors.disabledColor = {0.6f, 0.6f, 0.6f, 0.5f};
  return b;
}

// A wide panel button: a rounded plate with its caption.
Button* PanelButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption, Vector2 at,
                    Color face, Color text) {
  GameObject* o = Widget(scene, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {ui::buttonWidth, ui::buttonHeight}, at);
  Button* b = MakeButton(*o, Plate(*o, face));
  GameObject* label = scene.CreateObject("Text", o);
  label->AddComponent<RectTransform>()->Stretch();
  Label(*label, caption, ui::heading, text, TextAnchor::MiddleCenter, true)->raycastTarget = false;
  return b;
}

// A caption over a number, aligned to one side of a corner.
UiText* Count(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption, Vector2 anchor,
              Vector2 captionAt, Vector2 numberAt) {
  const TextAnchor align = anchor.x < 0.5f ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight;
  GameObject* c = Widget(scene, parent, name + "Caption", anchor, anchor, {260, 44}, captionAt);
  Label(*c, caption, ui::caption, ui::textDim, align, false);
  GameObject* n = Widget(scene, parent, name, anchor, anchor, {260, 62}, numberAt);
  return Label(*n, "000", ui::body, ui::text, align, true);
}

}  // namespace

HudBuilder::Pieces HudBuilder::Build(Scene& scene, GameObject* parent) {
  Pieces p;
  p.hudCanvas = scene.CreateObject("Hud", parent);
  scenes::AddGameCanvas(*p.hudCanvas, hudCanvasOrder);
  Corners* hud = p.hud = p.hudCanvas->AddComponent<Corners>();

  // Top centre: the game score, and the turn's points under it while a turn scores.
  GameObject* score = Widget(scene, p.hudCanvas, "Score", {0.5f, 1}, {0.5f, 1}, {420, 80}, {0, -kTopRow});
  hud->score = Label(*score, "0000", ui::heading, ui::text, TextAnchor::MiddleCenter, true);
  // The points of a turn land with a short flash: three rounds of accent, white, white.
  auto* flash = score->AddComponent<ColorSwift_v003>();
  flash->targetsColor = {ui::hitsAccent, ui::text, ui::text};
  flash->duration = 0.1f;
  flash->playStart = false;

  GameObject* turn = Widget(scene, p.hudCanvas, "InputScore", {0.5f, 1}, {0.5f, 0.5f}, {300, 56}, {0, -kTopRow - 80 - 36});
  hud->inputScore = Label(*turn, "0000", ui::body, ui::hitsAccent, TextAnchor::MiddleCenter, true);
  // Every brick snaps the turn score big (keyframe 0) and lets it settle back (keyframe 1).
  auto* pop = turn->AddComponent<AnitransformLight_v003>();
  pop->animations.resize(2);
  pop->animations[0].duration = 0.05f;
  pop->animations[0].scale.enabled = true;
  pop->animations[0].scale.value = {1.22f, 1.22f, 1};
  pop->animations[1].duration = 0.2f;
  pop->animations[1].scale.enabled = true;
  pop->animations[1].scale.value = {1, 1, 1};
  pop->easeType = static_cast<int>(CurrentEase::QuadraticOut);
  pop->runAtEnd = [pop] {
    if (pop->currentAnimation == 1) pop->playStart = false;  // settled: wait for the next brick
  };
  turn->SetActive(false);

  // Top corners: the pause button (left, inside the launcher's pause corner) and the balls (right).
  GameObject* pauseObject =
      Widget(scene, p.hudCanvas, "PauseButton", {0, 1}, {0, 1}, {ui::iconButton, ui::iconButton}, {ui::margin, -kTopRow});
  p.pauseButton = MakeButton(*pauseObject, Plate(*pauseObject, ui::panelRaised));
  hud->pause = p.pauseButton;
  for (const float x : {-17.f, 17.f}) {
    GameObject* bar = Widget(scene, pauseObject, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {16, 50}, {x, 0});
    auto* image = bar->AddComponent<UiImage>();
    image->color = ui::text;
    image->raycastTarget = false;
  }
  hud->ballsText = Count(scene, p.hudCanvas, "Balls", "BALLS", {1, 1}, {-ui::margin, -kTopRow}, {-ui::margin, -kTopRow - 44});

  // Bottom left: the bricks on the board. (The bottom right holds the launcher's AUTO OFF.)
  hud->bricksText = Count(scene, p.hudCanvas, "Bricks", "BRICKS", {0, 0}, {ui::margin, ui::margin + 62}, {ui::margin, ui::margin});

  // The pause panel and the banner over it.
  p.pauseCanvas = scene.CreateObject("PauseCanvas", parent);
  scenes::AddGameCanvas(*p.pauseCanvas, pauseCanvasOrder);
  GameObject* panel = scene.CreateObject("PausePanel", p.pauseCanvas);
  panel->AddComponent<RectTransform>()->Stretch();
  auto* dim = panel->AddComponent<UiImage>();
  dim->color = {0.02f, 0.024f, 0.035f, 0.86f};
  // The dim takes every press, so a tap beside the buttons neither reaches the board nor switches
  // automatic shooting off; it shows no pressed state.
  panel->AddComponent<Button>()->SetTargetGraphic(nullptr);
  hud->pausePanel = panel;

  GameObject* content = scene.CreateObject("Content", panel);  // the first child: hidden while quitting
  content->AddComponent<RectTransform>()->Stretch();
  GameObject* title = Widget(scene, content, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 140}, {0, 300});
  Label(*title, "PAUSED", ui::title, ui::text, TextAnchor::MiddleCenter, true);
  p.resumeButton = PanelButton(scene, content, "ResumeButton", "RESUME", {0, 60}, ui::timeAccent, Color::White());
  p.quitButton =
      PanelButton(scene, content, "QuitButton", "QUIT", {0, 60 - ui::buttonHeight - 2 * ui::gap}, ui::panelRaised, ui::danger);
  hud->unpause = p.resumeButton;
  hud->quit = p.quitButton;
  panel->SetActive(false);

  GameObject* banner = Widget(scene, p.pauseCanvas, "ShowBlock", {0.5f, 0}, {0.5f, 0}, {340, 70}, {0, ui::margin});
  // Body size, so "BLOCK 100" still clears the launcher's AUTO OFF at 9:21.
  hud->showBlock = Label(*banner, "BLOCK 1", ui::body, ui::text, TextAnchor::MiddleCenter, true);
  // Blinks bright and dim; the display starts it with a count and hides the banner at its end. The
  // bright colour is the one left showing when it stops.
  auto* blink = banner->AddComponent<ColorAnimator_v003>();
  blink->targetsColor = {ui::text, ui::textDim};
  blink->duration = 0.1f;
  blink->playStart = false;
  banner->SetActive(false);
  return p;
}

}  // namespace inward
