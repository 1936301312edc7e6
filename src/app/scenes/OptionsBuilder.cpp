#include "app/scenes/OptionsBuilder.h"

#include <algorithm>
#include <string>

#include "app/scenes/UiPieces.h"
#include "game/UiStyle.h"
#include "menus/AchievementsView.h"
#include "menus/OptionsControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/WS.h"

namespace inward {

using namespace scenes;

namespace {

// Layout, canvas units (1080 wide, 1920 tall at 9:16, up to 2520 at 9:21). The title holds the top
// edge and CONTINUE the bottom one; between them the body, centred in the space they leave: the
// options in two columns (rows going down from the body's top), the tokens, then the room of the
// test controls. Taller screens get the extra height above and below the body.
constexpr float titleY = -50, titleHeight = 140;
constexpr float columnGap = 28;
constexpr float cellWidth = (ui::referenceWidth - 2 * ui::margin - columnGap) / 2;
constexpr float captionHeight = 46, valueHeight = 96, rowPitch = captionHeight + valueHeight + 12;
constexpr float gridTop = 0;
constexpr float continueY = ui::margin, continueWidth = 1.25f * ui::buttonWidth, continueHeight = ui::buttonHeight;
constexpr float tokenSize = 96, tokenGap = 14, tokenGroupGap = 70;
constexpr int gridRows = 7;
constexpr float gridHeight = gridRows * rowPitch - 12;
constexpr float tokensTop = gridHeight + 30;  // the tokens' captions, from the body's top
constexpr float tokenCaptionHeight = 50;
constexpr float upgradeTop = tokensTop + tokenCaptionHeight + 10 + 96 + 30;
constexpr float bodyHeight = upgradeTop + 2 * 95.f - 5;
// The body's centre: halfway between the title's bottom and CONTINUE's top.
constexpr float bodyCentreY = ((continueY + continueHeight) + (titleY - titleHeight)) / 2;
constexpr Color unlitColor{0.19f, 0.2f, 0.25f, 1};
constexpr Color disabledTint{0.75f, 0.75f, 0.8f, 0.45f};

struct OptionRow {
  const char* caption;
  int button;
  int label;              // -1: the button's caption is fixed
  const char* fixedText;  // the caption when `label` is -1, else the scene text until loaded
};

// Left column, right column, row by row; the last row's single entry spans both columns.
constexpr OptionRow rows[] = {
    {"VOLUME", 4, 4, "100%"},                {"ANIMATED BACKGROUND", 7, 5, "Yes"},
    {"LAUNCHER COLOUR", 10, 8, "White"},     {"BALL COLOUR", 11, 9, "White"},
    {"CLASSIC MODE", 9, 7, "No"},            {"EXTRA BALLS", 16, 12, "01/01"},
    {"AUTO-SHOT WAIT", 1, 1, "Yes"},         {"ONLINE BOARD WAIT", 0, 0, "Slow"},
    {"SEND TIME SCORES", 2, 2, "No"},        {"SEND HITS SCORES", 3, 3, "No"},
    {"ACHIEVEMENTS", 6, -1, "VIEW"},         {"CLOUD SAVE", 18, 14, "Not Connected"},
    {"TUTORIAL", 5, -1, "PLAY IT AGAIN"},
};
constexpr int rowCount = sizeof rows / sizeof rows[0];
static_assert((rowCount + 1) / 2 == gridRows);

// A value button: raised face, bold caption, pressed and disabled tints.
Button* AddValueButton(Scene& scene, GameObject* parent, const std::string& name, Vector2 size, Vector2 at,
                       const std::string& text, float fontSize = ui::body) {
  Button* b = AddButton(scene, parent, name, {0.5f, 1}, size, at, text, ui::panelRaised, ui::text, fontSize);
  b->colors.highlightedColor = Color::White();
  b->colors.disabledColor = disabledTint;
  return b;
}

UiText* CaptionOf(Button* b) { return b->gameObject->GetComponentInChildren<UiText>(true); }

void BuildOptions(Scene& scene, GameObject* panel, OptionsControl& o) {
  for (int i = 0; i < rowCount; ++i) {
    const OptionRow& r = rows[i];
    const bool wide = i == rowCount - 1 && rowCount % 2 == 1;
    const float width = wide ? 2 * cellWidth + columnGap : cellWidth;
    const float x = wide ? 0 : (i % 2 == 0 ? -1.f : 1.f) * (cellWidth + columnGap) / 2;
    const float top = gridTop - static_cast<float>(i / 2) * rowPitch;
    AddLabel(scene, panel, std::string("Caption") + std::to_string(r.button), {0.5f, 1}, {width, captionHeight},
             {x, top}, r.caption, ui::small, ui::textDim, wide ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
    Button* b = AddValueButton(scene, panel, "Option" + std::to_string(r.button), {width, valueHeight},
                               {x, top - captionHeight}, r.fixedText);
    o.optionButtons[static_cast<std::size_t>(r.button)] = b;
    if (r.label >= 0) o.textButtons[static_cast<std::size_t>(r.label)] = CaptionOf(b);
    // The cloud save writes its own, longer texts here: the date of the copy ("NOV/28/2026/21:57"
    // at its widest) keeps a margin inside the button at the smallest size we use.
    if (r.button == 18) CaptionOf(b)->fontSize = ui::small;
  }
  // The classic variant is not stored and not loaded: the scene shows what the world state holds.
  if (UiText* classic = o.textButtons[7].Get()) classic->text = WS::classicMode ? "Yes" : "No";
}

// The ball-upgrade test controls: two lines, each a label with a minus and a plus button.
GameObject* BuildUpgradeControls(Scene& scene, GameObject* panel, OptionsControl& o) {
  GameObject* strip = AddRect(scene, panel, "UpgradeControls", {0.5f, 1}, {2 * cellWidth + columnGap, 2 * 95.f},
                              {0, -upgradeTop});
  const struct {
    int label, minus, plus;
    const char* minusText;
    const char* plusText;
  } lines[] = {{10, 13, 12, "-", "+"}, {11, 15, 14, "-100", "+100"}};
  const float width = 2 * cellWidth + columnGap, small = 170;
  for (int k = 0; k < 2; ++k) {
    const float top = -95.f * static_cast<float>(k);
    o.textButtons[static_cast<std::size_t>(lines[k].label)] =
        AddLabel(scene, strip, "UpgradeLabel" + std::to_string(lines[k].label), {0, 1}, {width - 2 * small - 40, 90},
                 {0, top}, lines[k].label == 10 ? "Bullets Value 5" : "Require -", ui::caption, ui::text,
                 TextAnchor::MiddleLeft);
    Button* minus = AddButton(scene, strip, "Option" + std::to_string(lines[k].minus), {1, 1}, {small, 90},
                              {-(small + 20), top}, lines[k].minusText, ui::panelRaised, ui::text, ui::caption);
    Button* plus = AddButton(scene, strip, "Option" + std::to_string(lines[k].plus), {1, 1}, {small, 90}, {0, top},
                             lines[k].plusText, ui::panelRaised, ui::text, ui::caption);
    o.optionButtons[static_cast<std::size_t>(lines[k].minus)] = minus;
    o.optionButtons[static_cast<std::size_t>(lines[k].plus)] = plus;
  }
  strip->SetActive(Settings::GetBool("debug.upgradeControls", false));
  return strip;
}

// Eight hexagons over CONTINUE, Time's four on the left and Hits' four on the right, each group
// named over it.
void BuildTokens(Scene& scene, GameObject* panel, OptionsControl& o) {
  const float group = 4 * tokenSize + 3 * tokenGap;
  for (int g = 0; g < 2; ++g) {
    const float centre = (g == 0 ? -1.f : 1.f) * (group + tokenGroupGap) / 2;
    AddLabel(scene, panel, g == 0 ? "TokensTime" : "TokensHits", {0.5f, 1}, {group, tokenCaptionHeight},
             {centre, -tokensTop}, g == 0 ? "TIME TOKENS" : "HITS TOKENS", ui::small,
             g == 0 ? ui::timeAccent : ui::hitsAccent);
    for (int k = 0; k < 4; ++k) {
      const int i = 4 * g + k;
      const float x = centre - group / 2 + tokenSize / 2 + static_cast<float>(k) * (tokenSize + tokenGap);
      GameObject* t = AddRect(scene, panel, "Token" + std::string(1, "ABCDWXYZ"[i]), {0.5f, 1}, {tokenSize, tokenSize},
                              {x, -(tokensTop + tokenCaptionHeight + 10)});
      auto* image = t->AddComponent<UiImage>();
      image->sprite = Sprite::Hexagon(false);
      image->raycastTarget = false;
      image->material = o.unlitDisabled;
      o.meshRenderers[static_cast<std::size_t>(i)] = image;
    }
  }
}

// The achievements list over the options: a full-screen panel with the player line and one row per
// achievement, the block centred between the title and BACK (taller screens get the extra height
// above and below it). A row: title over description on the left, the state (with the unlock date
// under it) on the right, and for a counted achievement a thin progress bar along its bottom.
void BuildAchievements(Scene& scene, GameObject* canvas, OptionsBuilder::Pieces& p) {
  GameObject* root = scene.CreateObject("AchievementsPanel", canvas);
  root->AddComponent<RectTransform>()->Stretch();
  root->AddComponent<UiImage>()->color = ui::background;  // catches every press under it
  auto* view = canvas->AddComponent<AchievementsView>();
  view->panel = root;
  view->textColor = ui::text;
  view->lockedColor = ui::textDim;
  view->entries = AchievementsView::LoadList();
  AddLabel(scene, root, "AchievementsTitle", {0.5f, 1}, {1000, titleHeight}, {0, titleY}, "ACHIEVEMENTS", ui::title,
           ui::text, TextAnchor::MiddleCenter, true);

  // The list stretches between the title and BACK, and each row takes an equal share of it less
  // the gap: 92 units at 9:16, taller rows (not a gap under the list) on taller screens.
  constexpr float rowGap = 10, inner = 1080 - 2 * ui::margin, padding = 28, rowHeight = 92;
  constexpr float playerHeight = 50, playerGap = 12, barHeight = 6, barWidth = 200, stateWidth = 260;
  constexpr float listTop = titleHeight - titleY + 14, listBottom = continueY + continueHeight + 24;
  GameObject* block = scene.CreateObject("ListOfAchievements", root);
  auto* blockRect = block->AddComponent<RectTransform>();
  blockRect->Stretch();
  blockRect->sizeDelta = {-2 * ui::margin, -(listTop + listBottom)};
  blockRect->anchoredPosition = {0, (listBottom - listTop) / 2};
  view->playerLine = AddLabel(scene, block, "Player", {0.5f, 1}, {inner, playerHeight}, {0, 0}, "", ui::caption,
                              ui::textDim, TextAnchor::MiddleCenter);
  view->playerLine->enableWordWrapping = false;
  GameObject* rowsArea = scene.CreateObject("Rows", block);
  auto* rowsRect = rowsArea->AddComponent<RectTransform>();
  rowsRect->Stretch();
  rowsRect->sizeDelta = {0, -(playerHeight + playerGap)};
  rowsRect->anchoredPosition = {0, -(playerHeight + playerGap) / 2};
  const float n = static_cast<float>(std::max<std::size_t>(1, view->entries.size()));
  for (std::size_t i = 0; i < view->entries.size(); ++i) {
    GameObject* row = scene.CreateObject("Achievement" + std::to_string(i), rowsArea);
    auto* rowRect = row->AddComponent<RectTransform>();
    rowRect->anchorMin = {0, 1 - static_cast<float>(i + 1) / n};
    rowRect->anchorMax = {1, 1 - static_cast<float>(i) / n};
    rowRect->sizeDelta = {0, -rowGap};
    AddFill(*row, ui::panelRaised, 0.25f)->raycastTarget = false;
    UiText* title = AddLabel(scene, row, "Title", {0, 0.5f}, {inner - stateWidth - 2.5f * padding, rowHeight}, {padding, 0},
                             "", ui::caption, ui::text, TextAnchor::MiddleLeft);
    title->lineSpacing = 0.95f;
    UiText* state = AddLabel(scene, row, "State", {1, 0.5f}, {stateWidth, rowHeight}, {-padding, 4}, "", ui::caption,
                             ui::textDim, TextAnchor::MiddleRight, true);
    state->enableWordWrapping = false;
    state->lineSpacing = 0.95f;
    view->titles.push_back(title);
    view->states.push_back(state);
    UiImage* fill = nullptr;
    if (view->entries[i].steps > 0) {
      // Under the state's "27/50", clear of the description.
      GameObject* track = AddRect(scene, row, "Bar", {1, 0}, {barWidth, barHeight}, {-padding, 14});
      UiImage* back = AddFill(*track, {1, 1, 1, 0.1f}, 0.5f);
      back->raycastTarget = false;
      GameObject* filled = AddRect(scene, track, "Fill", {0.5f, 0.5f}, {barWidth, barHeight});
      fill = AddFill(*filled, ui::text, 0.5f);
      fill->raycastTarget = false;
      fill->type = ImageType::Filled;
      fill->fillMethod = FillMethod::Horizontal;
      fill->fillOrigin = 0;
      fill->fillAmount = 0;
    }
    view->bars.push_back(fill);
  }
  p.achievementsClose = AddButton(scene, root, "AchievementsClose", {0.5f, 0}, {continueWidth, continueHeight},
                                  {0, continueY}, "BACK", ui::text, ui::background, ui::heading);
  p.achievementsClose->colors.pressedColor = ui::pressedTint;
  view->closeButton = p.achievementsClose;
  view->Refresh();
  root->SetActive(false);
  p.achievements = view;
  p.achievementsPanel = root;
}

}  // namespace

OptionsBuilder::Pieces OptionsBuilder::Build(Scene& scene, GameObject* parent, Button* cornerButton,
                                             GameObject* fixMenu, const std::vector<ClearedProperties>& looks,
                                             AudioMixerGroup* volume) {
  Pieces p;
  p.canvas = AddCanvas(scene, parent, "OptionsCanvas", canvasOrder);
  auto* o = p.canvas->AddComponent<OptionsControl>();
  p.options = o;
  o->cornerButton = cornerButton;
  o->fixMenu = fixMenu;
  o->clearedInfo = looks;
  if (volume) o->mixerVolume = {volume};
  o->unlitDisabled = std::make_shared<Material>();
  o->unlitDisabled->name = "TokenUnlit";
  o->unlitDisabled->SetColor("Color1", unlitColor);

  // The panel covers the screen and catches every press, so the menu below is never touched.
  GameObject* panel = scene.CreateObject("OptionsPanel", p.canvas);
  panel->AddComponent<RectTransform>()->Stretch();
  AddFill(*panel, ui::background, 0)->color = ui::background;
  o->bg = panel;
  p.panel = panel;

  AddLabel(scene, panel, "OptionsTitle", {0.5f, 1}, {1000, titleHeight}, {0, titleY}, "OPTIONS", ui::title, ui::text,
           TextAnchor::MiddleCenter, true);
  GameObject* body = AddRect(scene, panel, "OptionsBody", {0.5f, 0.5f}, {ui::referenceWidth, bodyHeight}, {0, bodyCentreY});
  BuildOptions(scene, body, *o);
  BuildTokens(scene, body, *o);
  p.upgradeControls = BuildUpgradeControls(scene, body, *o);

  p.continueButton = AddButton(scene, panel, "OptionsContinue", {0.5f, 0}, {continueWidth, continueHeight},
                               {0, continueY}, "CONTINUE", ui::text, ui::background, ui::heading);
  o->continueButton = p.continueButton;

  BuildAchievements(scene, p.canvas, p);
  o->achievementsView = p.achievements;
  panel->SetActive(false);
  return p;
}

}  // namespace inward
