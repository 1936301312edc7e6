/*
 * Builds the high-score screen as one object tree and hands the panel component pointers to the
 * parts it fills in later. Texts start empty and both mode materials are prepared here, so this
 * code settles only layout and look, while the scores and the choice of mode come from the panel
 * at run time. The background and the exit button hang directly on the canvas in canvas units; the
 * title, rows and status hang on a scaled holder and are measured in panel units. The tree is
 * switched off as the last step.
 */
#include "app/scenes/HighScoresBuilder.h"

#include <memory>
#include <string>

#include "app/scenes/UiPieces.h"
#include "game/UiStyle.h"
#include "menus/HighScoresPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {
namespace {

// Panel units (see HighScoresBuilder::unit): the holder is 270 x 480, the 9:16 screen.
constexpr float rowWidth = 236;
constexpr float homeRowHeight = 17, homeFont = 13;
// Row centres run from 146 down in steps of 28, so the tenth sits at 146 - 9 * 28 = -106; with a
// height of 22, neighbouring rows keep a gap of 6.
constexpr float onlineTop = 146, onlineStep = 28, onlineRowHeight = 22, onlineFont = 11;
constexpr float titleFont = 16;
constexpr float cardPadding = 6;
constexpr float statusY = -40;

// Both labels span the whole row and differ only in alignment, so the texts grow towards each
// other from the two edges. With wrapping off, a long text stays on its line and can run into the
// other one.
InputTwoText* Row(Scene& scene, GameObject* parent, const std::string& name, float y, float height, float fontSize) {
  GameObject* o = scenes::AddRect(scene, parent, name, {0.5f, 0.5f}, {rowWidth, height}, {0, y});
  auto* row = o->AddComponent<InputTwoText>();
  row->textA = scenes::AddLabel(scene, o, "A", {0.5f, 0.5f}, {rowWidth, height}, {}, "", fontSize, ui::text,
                                TextAnchor::MiddleLeft);
  row->textB = scenes::AddLabel(scene, o, "B", {0.5f, 0.5f}, {rowWidth, height}, {}, "", fontSize, ui::text,
                                TextAnchor::MiddleRight);
  row->textA->enableWordWrapping = false;
  row->textB->enableWordWrapping = false;
  return row;
}

// Each call makes a separate material, so the two modes' colours stay independent of each other.
MaterialPtr Backdrop(const std::string& name, Color a, Color b) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->shader = MaterialShader::Gradient;
  m->SetFloat("Angle", 90);
  m->SetColor("Color1", a);
  m->SetColor("Color2", b);
  return m;
}

}  // namespace

HighScoresBuilder::Pieces HighScoresBuilder::Build(Scene& scene, GameObject* parent) {
  Pieces p;
  GameObject* root = scenes::AddCanvas(scene, parent, "HighScores", canvasOrder);
  p.root = root;
  auto* panel = root->AddComponent<HighScoresPanel>();
  p.panel = panel;

  // The background takes every press, so nothing of the menu under it reacts.
  GameObject* bg = scene.CreateObject("HighScoresBackground", root);
  bg->AddComponent<RectTransform>()->Stretch();
  panel->panelScorebg = scenes::AddFill(*bg, ui::background, 0);
  // The tint the panel sets per mode is nearly black: the material's colours show as a faint hue.
  panel->modeTimeBg = Backdrop("HighScoresTime", {1, 1, 1, 1}, {1, 0.6f, 0.6f, 1});
  panel->modeHitsBg = Backdrop("HighScoresHits", {1, 1, 1, 1}, {0.6f, 1, 0.6f, 1});
  panel->modeTimeColor = ui::timeAccent;
  panel->modeHitsColor = ui::hitsAccent;

  GameObject* holder = scenes::AddRect(scene, root, "HighScoresHolder", {0.5f, 0.5f},
                                       {ui::referenceWidth / unit, ui::referenceHeight / unit});
  // Children are laid out in panel units and enlarged here: a row 236 wide covers 236 * 4 = 944
  // canvas units, and a font size of 13 shows as 52.
  holder->transform.SetLocalScale({unit, unit, 1});

  UiText* title = scenes::AddLabel(scene, holder, "HighScoresTitle", {0.5f, 0.5f}, {260, 64}, {}, "", titleFont,
                                   ui::text, TextAnchor::MiddleCenter, true);
  title->enableWordWrapping = false;
  title->lineSpacing = 1.05f;
  panel->myScores = title;

  GameObject* local = scenes::AddRect(scene, holder, "HighScoresLocal", {0.5f, 0.5f}, {rowWidth, 3 * homeRowHeight});
  // With the pivot at the top edge, a position given to this rect places the top of the first row,
  // and the rows extend downwards from it.
  local->GetComponent<RectTransform>()->pivot = {0.5f, 1};
  panel->scoresPanel = local;
  // A raised card under the local rows (drawn first), a little larger than they are.
  GameObject* card = scene.CreateObject("HighScoresLocalCard", local);
  auto* cardRect = card->AddComponent<RectTransform>();
  cardRect->Stretch();
  // On a stretched rect this is added to the parent's size: 236 x 51 becomes 248 x 63, which is 6
  // more on each side.
  cardRect->sizeDelta = {2 * cardPadding, 2 * cardPadding};
  scenes::AddFill(*card, {ui::panelRaised.r, ui::panelRaised.g, ui::panelRaised.b, 0.7f}, 0.12f)->raycastTarget = false;
  for (int k = 0; k < 3; ++k) {
    // Rows from the holder's top edge down (the rect's pivot is its top).
    InputTwoText* row = Row(scene, local, "Home" + std::to_string(k), 0, homeRowHeight, homeFont);
    auto* rt = row->GetComponent<RectTransform>();
    // Row anchors to the parent's centre, so the anchors and pivot are replaced before the
    // position is set. The third row then starts at -34 and ends at -51, exactly the height of the
    // local rect.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -homeRowHeight * static_cast<float>(k)};
    panel->home[static_cast<std::size_t>(k)] = row;
  }

  UiText* status = scenes::AddLabel(scene, holder, "HighScoresStatus", {0.5f, 0.5f}, {260, 24}, {0, statusY}, "", 10,
                                    {1, 1, 1, 0.14f});
  status->enableWordWrapping = false;
  panel->loading = status;
  UiText* debug = scenes::AddLabel(scene, holder, "HighScoresDebug", {0.5f, 0.5f}, {260, 20}, {0, -160}, "", 8,
                                   ui::textDim);
  panel->debug = debug;

  GameObject* board = scenes::AddRect(scene, holder, "HighScoresOnline", {0.5f, 0.5f}, {rowWidth, 300});
  for (int i = 0; i < onlineRows; ++i) {
    // Rows are appended from the top down, so the index in the list is also the place on screen.
    panel->online.push_back(Row(scene, board, "Online" + std::to_string(i), onlineTop - onlineStep * static_cast<float>(i),
                                onlineRowHeight, onlineFont));
  }

  p.exitButton = scenes::AddButton(scene, root, "HighScoresExit", {0.5f, 0}, {ui::buttonWidth, ui::buttonHeight},
                                   {0, 2 * ui::margin}, "MENU", ui::panelRaised, ui::text, ui::heading);
  panel->exitButton = p.exitButton;

  root->SetActive(false);
  return p;
}

}  // namespace inward
