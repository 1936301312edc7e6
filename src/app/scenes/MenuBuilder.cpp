#include "app/scenes/MenuBuilder.h"

#include "app/scenes/UiPieces.h"
#include "game/UiStyle.h"
#include "menus/NewModeComp.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace inward {

using namespace scenes;

namespace {

struct ModeLook {
  const char* name;
  const char* title;
  const char* description;
  Color accent;
  float anchorY;
};

NewModeComp* BuildPanel(Scene& scene, GameObject* canvas, const ModeLook& look, int mode) {
  constexpr float width = 960, height = 600;
  constexpr float inner = width - 2 * ui::margin;
  GameObject* card = AddRect(scene, canvas, look.name, {0.5f, look.anchorY}, {width, height});
  card->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};  // centred on its anchor
  AddFill(*card, ui::panelRaised, 0.08f)->raycastTarget = false;
  GameObject* stripe = AddRect(scene, card, "Accent", {0.5f, 1}, {width - 80, 10});
  AddFill(*stripe, look.accent, 0)->raycastTarget = false;

  auto* panel = card->AddComponent<NewModeComp>();
  panel->mode = mode;
  panel->modeDescription = look.description;
  // Rects hang from the card's top-left corner (anchor and pivot there), rows going down.
  AddLabel(scene, card, "Title", {0, 1}, {inner, 120}, {ui::margin, -40}, look.title, ui::title, look.accent,
           TextAnchor::MiddleLeft, true);
  panel->info[0] = AddLabel(scene, card, "Description", {0, 1}, {inner, 70}, {ui::margin, -165}, "", ui::caption,
                            ui::textDim, TextAnchor::MiddleLeft);

  // Three statistics side by side: a small label over its number.
  const struct {
    const char* label;
    int info;
  } stats[] = {{"BEST", 2}, {"GAMES", 4}, {"FURTHEST", 5}};
  const float column = inner / 3;
  for (int i = 0; i < 3; ++i) {
    const float x = ui::margin + column * static_cast<float>(i);
    AddLabel(scene, card, std::string(stats[i].label) + "Label", {0, 1}, {column, 50}, {x, -255}, stats[i].label,
             ui::small, ui::textDim, TextAnchor::MiddleLeft);
    panel->info[static_cast<size_t>(stats[i].info)] = AddLabel(
        scene, card, stats[i].label, {0, 1}, {column, 70}, {x, -305}, "0", ui::heading, ui::text, TextAnchor::MiddleLeft);
  }

  // Anchored at the card's bottom centre (pivot there too): the rect rises from `margin`.
  panel->startButton = AddButton(scene, card, "StartButton", {0.5f, 0}, {inner, ui::buttonHeight}, {0, ui::margin},
                                 "START", look.accent, ui::background, ui::heading);
  return panel;
}

}  // namespace

MenuBuilder::Pieces MenuBuilder::Build(Scene& scene, GameObject* parent) {
  Pieces p;
  p.root = AddCanvas(scene, parent, "Menu", 20);
  AddLabel(scene, p.root, "Title", {0.5f, 1}, {1000, 220}, {0, -150}, "INWARD", ui::display, ui::text,
           TextAnchor::MiddleCenter, true);
  AddLabel(scene, p.root, "Subtitle", {0.5f, 1}, {1000, 70}, {0, -380}, "Break the bricks before they reach the centre",
           ui::caption, ui::textDim);
  p.time = BuildPanel(scene, p.root,
                      {"TimePanel", "TIME", "Balls bounce until the turn's time is up.", ui::timeAccent, 0.58f}, 0);
  p.hits = BuildPanel(scene, p.root,
                      {"HitsPanel", "HITS", "Each ball breaks after a few hits.", ui::hitsAccent, 0.24f}, 1);
  AddLabel(scene, p.root, "Hint", {0.5f, 0}, {1000, 70}, {0, 50}, "Aim with the mouse or a finger, release to shoot",
           ui::small, ui::textDim);
  return p;
}

}  // namespace inward
