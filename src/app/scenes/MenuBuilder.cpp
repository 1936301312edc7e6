#include "app/scenes/MenuBuilder.h"

#include <string>

#include "app/scenes/UiPieces.h"
#include "game/UiStyle.h"
#include "menus/ChangeHowToImagePosition.h"
#include "menus/NewModeComp.h"
#include "menus/VersionTxt.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {

using namespace scenes;

namespace {

// The card of one mode panel and its rows, in canvas units from the card's top edge.
constexpr float cardWidth = 960, cardHeight = 1040;
constexpr float inner = cardWidth - 2 * ui::margin;
constexpr float cardCentreY = -60;  // below the screen's centre: the title above needs the room
constexpr float statRow = 64;
constexpr float statsTop = 330;
constexpr float rowButtonHeight = 140;

constexpr Color secondaryFill{0.19f, 0.205f, 0.26f, 1};
constexpr Color hairline{1, 1, 1, 0.07f};

struct ModeLook {
  const char* name;
  const char* title;
  Color accent;
  int mode;
};

// A plain rectangle of `size` hanging from the top-left corner of `parent`, `y` below its top.
GameObject* Row(Scene& scene, GameObject* parent, const std::string& name, float x, float y, Vector2 size) {
  return AddRect(scene, parent, name, {0, 1}, size, {x, -y});
}

UiText* RowLabel(Scene& scene, GameObject* parent, const std::string& name, float x, float y, Vector2 size,
                 const std::string& text, float fontSize, Color color, TextAnchor align, bool bold = false) {
  return AddLabel(scene, parent, name, {0, 1}, size, {x, -y}, text, fontSize, color, align, bold);
}

// A secondary button: a quieter fill than START, with the same pressed and disabled tints.
Button* Secondary(Scene& scene, GameObject* parent, const std::string& name, float x, float y, float width,
                  const std::string& caption) {
  GameObject* o = Row(scene, parent, name, x, y, {width, rowButtonHeight});
  UiImage* face = AddFill(*o, secondaryFill, 0.3f);
  auto* b = o->AddComponent<Button>();
  b->SetTargetGraphic(face);
  b->colors.pressedColor = ui::pressedTint;
  b->colors.disabledColor = {0.75f, 0.75f, 0.8f, 0.45f};
  if (!caption.empty()) {
    GameObject* label = scene.CreateObject("Text", o);
    label->AddComponent<RectTransform>()->Stretch();
    auto* t = label->AddComponent<UiText>();
    t->text = caption;
    t->fontSize = ui::body;
    t->color = ui::text;
    t->bold = true;
  }
  return b;
}

// The world-token mark: a gradient pill in the mode's colour and gold, hidden until the panel's
// refresh finds the four tokens.
GameObject* TokenMark(Scene& scene, GameObject* card, Color accent) {
  constexpr Vector2 size{360, 84};
  GameObject* o = AddRect(scene, card, "GradientMask", {1, 1}, size, {-ui::margin, -58});
  UiImage* fill = AddFill(*o, Color::White(), 0.5f);
  auto gradient = std::make_shared<Material>();
  gradient->name = "TokenMark";
  gradient->shader = MaterialShader::Gradient;
  gradient->SetFloat("Angle", 0);
  gradient->SetColor("Color1", accent);
  gradient->SetColor("Color2", {1.f, 0.84f, 0.3f, 1});
  fill->material = gradient;
  fill->raycastTarget = false;
  GameObject* star = AddRect(scene, o, "Star", {0, 0.5f}, {48, 48}, {22, 0});
  UiImage* s = AddFill(*star, ui::background, 0);
  s->sprite = Sprite::Shape(SpriteShape::Star);
  s->sprite.thickness = 0.5f;
  s->raycastTarget = false;
  AddLabel(scene, o, "Text", {1, 0.5f}, {280, 84}, {-24, 0}, "ALL TOKENS", ui::small, ui::background,
           TextAnchor::MiddleRight, true)
      ->enableWordWrapping = false;
  o->SetActive(false);
  return o;
}

NewModeComp* BuildPanel(Scene& scene, GameObject* strip, const ModeLook& look, float x, const std::string& description) {
  GameObject* card = AddRect(scene, strip, look.name, {0.5f, 0.5f}, {cardWidth, cardHeight}, {x, cardCentreY});
  AddFill(*card, ui::panelRaised, 0.06f)->raycastTarget = false;
  GameObject* stripe = AddRect(scene, card, "Accent", {0.5f, 1}, {cardWidth - 120, 10});
  AddFill(*stripe, look.accent, 0)->raycastTarget = false;

  auto* panel = card->AddComponent<NewModeComp>();
  panel->mode = look.mode;
  panel->modeDescription = description;
  RowLabel(scene, card, "Title", ui::margin, 40, {inner, 120}, look.title, ui::title, look.accent, TextAnchor::MiddleLeft,
           true);
  panel->gradientMask = TokenMark(scene, card, look.accent);
  panel->info[0] = RowLabel(scene, card, "Description", ui::margin, 172, {inner, 140}, "", ui::caption, ui::textDim,
                            TextAnchor::UpperLeft);

  // The statistics, one a row: the name on the left, the number on the right; the best score first
  // and in the mode's colour.
  const struct {
    const char* name;
    const char* label;
    int info;
  } stats[] = {{"BestScore", "BEST SCORE", 2},
               {"TotalScore", "TOTAL SCORE", 3},
               {"GamesPlayed", "GAMES PLAYED", 4},
               {"TotalMoves", "TOTAL MOVES", 1},
               {"FurthestBlock", "FURTHEST BLOCK", 5}};
  for (int i = 0; i < 5; ++i) {
    const float y = statsTop + statRow * static_cast<float>(i);
    GameObject* row = Row(scene, card, stats[i].name, ui::margin, y, {inner, statRow});
    if (i > 0) AddFill(*Row(scene, row, "Rule", 0, 0, {inner, 2}), hairline, 0)->raycastTarget = false;
    RowLabel(scene, row, "Label", 0, 0, {inner * 0.6f, statRow}, stats[i].label, ui::caption, ui::textDim,
             TextAnchor::MiddleLeft);
    panel->info[static_cast<size_t>(stats[i].info)] =
        RowLabel(scene, row, "Value", inner * 0.4f, 0, {inner * 0.6f, statRow}, "0", ui::body, i == 0 ? look.accent : ui::text,
                 TextAnchor::MiddleRight, true);
  }

  // The starting block and the high scores side by side, START under them along the bottom.
  const float half = (inner - ui::gap) / 2;
  const float rowY = cardHeight - ui::margin - ui::buttonHeight - ui::gap - rowButtonHeight;
  panel->levelsButton = Secondary(scene, card, "LevelsButton", ui::margin, rowY, half, "");
  GameObject* levels = panel->levelsButton->gameObject;
  AddLabel(scene, levels, "Caption", {0.5f, 1}, {half, 46}, {0, -14}, "START FROM", ui::small, ui::textDim);
  panel->levelsText = AddLabel(scene, levels, "Text", {0.5f, 0}, {half, 76}, {0, 14}, "BLOCK 1", ui::body, ui::text,
                               TextAnchor::MiddleCenter, true);
  panel->levelsTextColor = ui::text;
  panel->scoresButton = Secondary(scene, card, "ScoresButton", ui::margin + half + ui::gap, rowY, half, "SCORES");
  panel->startButton = AddButton(scene, card, look.mode == 0 ? "StartTime" : "StartHits", {0.5f, 0},
                                 {inner, ui::buttonHeight}, {0, ui::margin}, "START", look.accent, ui::background,
                                 ui::heading);
  panel->startButton->colors.disabledColor = {0.75f, 0.75f, 0.8f, 0.45f};
  return panel;
}

// A square corner button with a rounded plate.
Button* CornerButton(Scene& scene, GameObject* root, const std::string& name, Vector2 anchor, Vector2 at) {
  GameObject* o = AddRect(scene, root, name, anchor, {ui::iconButton, ui::iconButton}, at);
  auto* b = o->AddComponent<Button>();
  b->SetTargetGraphic(AddFill(*o, ui::panelRaised, 0.3f));
  b->colors.pressedColor = ui::pressedTint;
  return b;
}

// A round page arrow pointing left or right.
Button* PageArrow(Scene& scene, GameObject* pager, const std::string& name, float x, bool right, UiImage*& glyph) {
  GameObject* o = AddRect(scene, pager, name, {0.5f, 0.5f}, {110, 110}, {x, 0});
  UiImage* face = AddFill(*o, ui::panelRaised, 0);
  face->sprite = Sprite::Shape(SpriteShape::Circle);
  auto* b = o->AddComponent<Button>();
  b->SetTargetGraphic(face);
  b->colors.pressedColor = ui::pressedTint;
  GameObject* arrow = AddRect(scene, o, "Arrow", {0.5f, 0.5f}, {44, 52});
  arrow->transform.SetLocalRotation(right ? -90.f : 90.f);
  glyph = AddFill(*arrow, ui::text, 0);
  glyph->sprite = Sprite::Shape(SpriteShape::Arrow);
  glyph->raycastTarget = false;
  return b;
}

// One card of the how-to-play strip: a tap shows the other card.
GameObject* HelpCard(Scene& scene, GameObject* holder, const std::string& name, const std::string& heading,
                     const std::string& text, ChangeHowToImagePosition* toggle) {
  constexpr Vector2 size{1080 - 2 * ui::margin, 164};
  GameObject* o = AddRect(scene, holder, name, {0.5f, 0.5f}, size);
  auto* b = o->AddComponent<Button>();
  b->SetTargetGraphic(AddFill(*o, {0.09f, 0.1f, 0.135f, 0.92f}, 0.25f));
  b->colors.pressedColor = ui::pressedTint;
  b->onClick.AddListener([toggle] { toggle->SetTutorial(); });
  AddLabel(scene, o, "Heading", {0, 1}, {size.x - 80, 50}, {36, -16}, heading, ui::small, ui::textDim,
           TextAnchor::MiddleLeft, true);
  AddLabel(scene, o, "Text", {0, 1}, {size.x - 110, 96}, {36, -62}, text, ui::small, ui::text, TextAnchor::UpperLeft);
  GameObject* arrow = AddRect(scene, o, "More", {1, 0.5f}, {30, 36}, {-32, 0});
  arrow->transform.SetLocalRotation(-90);
  UiImage* g = AddFill(*arrow, ui::textDim, 0);
  g->sprite = Sprite::Shape(SpriteShape::Arrow);
  g->raycastTarget = false;
  return o;
}

}  // namespace

const MenuContent& MenuBuilder::Shipped() {
  static const MenuContent content = MenuContent::Load();
  return content;
}

MenuBuilder::Pieces MenuBuilder::Build(Scene& scene, GameObject* parent, const MenuContent& content) {
  Pieces p;
  p.root = AddCanvas(scene, parent, "Menu", canvasOrder);
  // The controller before the panels: its Start hides their buttons before anything shows them.
  p.control = p.root->AddComponent<NewMenuControl>();
  NewMenuControl& c = *p.control;
  c.maxDistance = content.maxDistance;
  c.bulletsIncrement = NewMenuControl::LoadUpgradeTable();

  // The strip of panels first, so the fixed rows above and below draw over a panel in motion.
  GameObject* strip = AddRect(scene, p.root, "ModeStrip", {0.5f, 0.5f}, {0, 0});
  strip->GetComponent<RectTransform>()->Stretch();
  p.slide = strip->AddComponent<AnitransformLight_v003>();
  p.slide->animations.assign(2, {});
  for (int i = 0; i < 2; ++i) {
    AnitransformKeyFrameLight& k = p.slide->animations[static_cast<size_t>(i)];
    k.duration = content.slideDuration;
    k.position = Vector3Working(content.keyframes[i].x, content.keyframes[i].y, 0);
    k.scale.enabled = false;
  }
  p.slide->easeType = content.easeType;
  p.slide->playStart = false;  // the controller starts the slide in at its creation
  p.slide->forever = false;
  strip->transform.SetLocalPosition(content.introFrom);
  c.anim = p.slide;
  const float hitsX = content.keyframes[0].x - content.keyframes[1].x;
  p.time = BuildPanel(scene, strip, {"TimePanel", "TIME", ui::timeAccent, 0}, 0, content.timeDescription);
  p.hits = BuildPanel(scene, strip, {"HitsPanel", "HITS", ui::hitsAccent, 1}, hitsX, content.hitsDescription);
  c.modeTime = p.time;
  c.modeHits = p.hits;

  // Top: the corner buttons, the title and its line.
  p.helpButton = CornerButton(scene, p.root, "HelpButton", {0, 1}, {ui::margin, -ui::margin});
  AddLabel(scene, p.helpButton->gameObject, "Text", {0.5f, 0.5f}, {ui::iconButton, ui::iconButton}, {}, "?", ui::heading,
           ui::text, TextAnchor::MiddleCenter, true);
  p.optionsButton = CornerButton(scene, p.root, "OptionsButton", {1, 1}, {-ui::margin, -ui::margin});
  for (int i = 0; i < 3; ++i) {  // three slider bars with their knobs: the settings
    const float y = 30 - 30.f * static_cast<float>(i);
    GameObject* bar = AddRect(scene, p.optionsButton->gameObject, "Bar", {0.5f, 0.5f}, {64, 8}, {0, y});
    AddFill(*bar, ui::text, 0.5f)->raycastTarget = false;
    GameObject* knob = AddRect(scene, p.optionsButton->gameObject, "Knob", {0.5f, 0.5f}, {20, 20},
                               {i == 1 ? 14.f : -14.f, y});
    UiImage* k = AddFill(*knob, ui::text, 0);
    k->sprite = Sprite::Shape(SpriteShape::Circle);
    k->raycastTarget = false;
  }
  // The title and the pager keep to the card (from the centre), so a tall screen keeps them together
  // and shares the spare height out above and below.
  AddLabel(scene, p.root, "Title", {0.5f, 0.5f}, {1000, 220}, {0, 675}, "INWARD", ui::display, ui::text,
           TextAnchor::MiddleCenter, true);
  AddLabel(scene, p.root, "Subtitle", {0.5f, 0.5f}, {1000, 60}, {0, 532}, "Break the bricks before they reach the centre",
           ui::caption, ui::textDim);

  // Bottom: the pager (arrows, dots, version), then the how-to-play card along the edge.
  GameObject* pager = AddRect(scene, p.root, "Pager", {0.5f, 0.5f}, {1080, 120}, {0, cardCentreY - cardHeight / 2 - 95});
  UiImage* glyphs[2] = {};
  p.previousButton = PageArrow(scene, pager, "PageLeft", -170, false, glyphs[0]);
  p.nextButton = PageArrow(scene, pager, "PageRight", 170, true, glyphs[1]);
  for (int i = 0; i < 2; ++i) {
    GameObject* dot = AddRect(scene, pager, i == 0 ? "DotTime" : "DotHits", {0.5f, 0.5f}, {30, 30}, {i == 0 ? -30.f : 30.f, 0});
    UiImage* d = AddFill(*dot, Color::White(), 0);
    d->sprite = Sprite::Shape(SpriteShape::Circle);
    d->raycastTarget = false;
    c.pageDots[i] = d;
  }
  c.dotLit[0] = ui::timeAccent;
  c.dotLit[1] = ui::hitsAccent;
  c.dotDim = {ui::textDim.r, ui::textDim.g, ui::textDim.b, 0.35f};
  c.pageArrows[0] = glyphs[0];
  c.pageArrows[1] = glyphs[1];
  NewMenuControl* control = p.control;
  p.previousButton->onClick.AddListener([control] { control->SwitchTowards(false); });
  p.nextButton->onClick.AddListener([control] { control->SwitchTowards(true); });
  UiText* version = AddLabel(scene, pager, "Version", {1, 0.5f}, {240, 60}, {-ui::margin, 0}, "", ui::small, ui::textDim,
                             TextAnchor::MiddleRight);
  version->gameObject->AddComponent<VersionTxt>();

  // The card in view sits at +102 of the holder, the other at -102: just under the screen's edge.
  p.howToPlay = AddRect(scene, p.root, "HowToPlay", {0.5f, 0}, {1080, 0}, {0, 20});
  p.howTo = p.howToPlay->AddComponent<ChangeHowToImagePosition>();
  HelpCard(scene, p.howToPlay, "GameRules", "HOW TO PLAY",
           "Press where the balls should go. After each turn the bricks step in: keep them off the red ring.",
           p.howTo);
  HelpCard(scene, p.howToPlay, "MenuTips", "CHOOSE A MODE",
           "Swipe or use the arrows for the other mode. START FROM picks the block a game begins at.",
           p.howTo);
  ChangeHowToImagePosition* howTo = p.howTo;
  p.helpButton->onClick.AddListener([howTo] { howTo->SetTutorial(); });
  return p;
}

}  // namespace inward
