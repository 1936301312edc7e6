/*
 * Reads the authored numbers of the game-over count-up and builds the panel that uses them, plus a
 * separate menu-control object. Content::Load starts from the built-in defaults and replaces a
 * field only when its whole value passes. Build lays the pieces back to front (veil, skip area,
 * middle group, exit button), stores them in GameOverPanel and looks up the mixer groups named by
 * the content, so the audio system's "Main" mixer must be available by then. The panel comes back
 * inactive and without its reference table, which the caller has to set.
 */
#include "app/scenes/GameOverBuilder.h"

#include "app/scenes/UiPieces.h"

#include <optional>

#include "flow/GameOverPanel.h"
#include "game/UiStyle.h"
#include "menus/NewMenuControl.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {
namespace {

using json = nlohmann::json;

constexpr int panelSortingOrder = 30;  // over the board, the HUD and the menu's canvases

// Heights from the screen's centre (canvas units, y up): caption, place line and the big score in
// its two places, the upgrade bar with its label and "+" line, the top of the unlock list. The
// launcher at the screen's centre shows through the veil in the gap between the score and the bar.
constexpr float captionY = 600, placeY = 465;
constexpr float scoreFailY = 330, scorePlacedY = 225;
// With the score at 225 its 240-high box ends at 105, and the 60-high upgrade label begins at -80.
// That leaves 185 units free around the centre for the launcher, so moving either side narrows the
// gap.
constexpr float upgradeLabelY = -110, sliderY = -170, plusY = -250, unlockTopY = -320;
constexpr float sliderWidth = 640, sliderHeight = 30;
constexpr float exitBottom = 2 * ui::margin;  // the exit button's lower edge, above the screen's bottom

// `position` is measured from the anchor point on the parent, so leaving it out puts the widget
// right on its anchor.
GameObject* Widget(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position = {}) {
  GameObject* o = parent->CreateChild(name);
  o->AddComponent<RectTransform>()->Place(anchor, size, position);
  return o;
}

// A widget anchored to the centre of `parent`, so the same position means another height under
// another parent. Wrapping is off: text too long for `size` stays on one line.
UiText* Label(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, float fontSize, bool bold,
              Color color = ui::text) {
  GameObject* o = Widget(parent, name, {0.5f, 0.5f}, size, position);
  auto* t = o->AddComponent<UiText>();
  t->fontSize = fontSize;
  t->bold = bold;
  t->color = color;
  t->enableWordWrapping = false;
  return t;
}

ColorSwift_v003* Shimmer(UiText* t, std::vector<Color> colors, float duration) {
  auto* a = t->gameObject->AddComponent<ColorSwift_v003>();
  a->targetsColor = std::move(colors);
  a->duration = duration;
  a->playStart = false;  // the panel starts them when the count-up has finished
  return a;
}

// Alpha is kept, so a dimmed colour gets darker without turning see-through.
Color Dim(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

GameOverBuilder::Content GameOverBuilder::Content::LoadShipped() { return Load(AssetsFolder() + "/flow/game_over.json"); }

// Each field is checked by itself: a bad waitingList keeps its default while a good
// waitingDuration beside it is still taken. A field that is absent keeps its default without a
// message; only an unreadable file or a refused value is logged.
GameOverBuilder::Content GameOverBuilder::Content::Load(const std::string& path) {
  Content c;
  auto problem = [&](const std::string& why) { Debug::LogError("GAME OVER CONTENT: " + path + ": " + why); };
  std::string error;
  const std::optional<std::string> text = Files::ReadText(path, 64 * 1024, &error);
  if (!text) {
    problem((error.empty() ? "cannot be read" : error) + "; the built-in count-up plays");
    return c;
  }
  const std::optional<json> j = ParseBoundedJson(*text, 64 * 1024, 4, &error);
  if (!j || !j->is_object()) {
    problem(std::string(j ? "not an object" : error) + "; the built-in count-up plays");
    return c;
  }
  if (const auto l = j->find("waitingList"); l != j->end()) {
    bool ok = l->is_array() && l->size() == 12;
    std::array<int, 12> got{};
    for (std::size_t i = 0; ok && i < 12; ++i) {
      // The value is read as 64 bits for the range test and narrowed only afterwards, so
      // 3000000000 is refused instead of wrapping into an int.
      ok = (*l)[i].is_number_integer() && (*l)[i].get<std::int64_t>() >= 0 && (*l)[i].get<std::int64_t>() <= 100000000;
      if (ok) got[i] = (*l)[i].get<int>();
      // Scores must rise strictly: 50, 100, 100 is refused at the third entry. The test for i == 0
      // keeps the first entry from looking at a predecessor.
      ok = ok && (i == 0 || got[i] > got[i - 1]);
    }
    // The values were gathered in `got`, so a list that fails halfway leaves the defaults whole.
    if (ok) c.waitingList = got;
    else problem("waitingList is not 12 ascending whole scores; the built-in thresholds stay");
  }
  if (const auto d = j->find("waitingDuration"); d != j->end()) {
    // One more entry than waitingList, because twelve rising scores cut the score range into
    // thirteen parts. The two sizes have to change together.
    bool ok = d->is_array() && d->size() == 13;
    std::array<float, 13> got{};
    for (std::size_t i = 0; ok && i < 13; ++i) {
      // Zero is refused and 10 accepted. Whole numbers pass as well, since only a numeric type is
      // asked for.
      ok = (*d)[i].is_number() && (*d)[i].get<double>() > 0 && (*d)[i].get<double>() <= 10;
      if (ok) got[i] = (*d)[i].get<float>();
    }
    if (ok) c.waitingDuration = got;
    else problem("waitingDuration is not 13 durations in (0, 10] s; the built-in durations stay");
  }
  if (const auto m = j->find("changingMixers"); m != j->end()) {
    // Only the form is checked here; whether the groups exist is found out in Build.
    if (m->is_array() && m->size() == 2 && (*m)[0].is_string() && (*m)[1].is_string()) {
      c.changingMixers = {(*m)[0].get<std::string>(), (*m)[1].get<std::string>()};
    } else {
      problem("changingMixers is not two group names; Effects and Counting stay");
    }
  }
  return c;
}

// With a null `parent` the panel becomes a root object of the scene. `content` is only copied
// from, so it need not outlive the call.
GameOverBuilder::Pieces GameOverBuilder::Build(Scene& scene, GameObject* parent, const Content& content) {
  Pieces p;
  GameObject* root = parent ? parent->CreateChild("GameOver") : scene.CreateObject("GameOver");
  p.root = root;
  scenes::AddGameCanvas(*root, panelSortingOrder);
  auto* panel = root->AddComponent<GameOverPanel>();
  p.panel = panel;

  // The board empties behind a dimmed veil; the game-over bursts glow through it.
  GameObject* veil = root->CreateChild("Veil");
  veil->AddComponent<RectTransform>()->Stretch();
  auto* veilImage = veil->AddComponent<UiImage>();
  veilImage->color = {ui::panel.r, ui::panel.g, ui::panel.b, 0.9f};

  // The skip area: the whole screen, under everything that is pressed, with its hint at the bottom.
  GameObject* skip = root->CreateChild("GameOverSkip");
  skip->AddComponent<RectTransform>()->Stretch();
  auto* skipArea = skip->AddComponent<UiImage>();
  // Fully transparent: the image is there to give the button an area to press, not to be seen.
  skipArea->color = Color::Clear();
  panel->skippingButton = skip->AddComponent<Button>();
  GameObject* hintObject = Widget(skip, "Hint", {0.5f, 0}, {ui::buttonWidth, ui::buttonHeight},
                                  {0, exitBottom + ui::buttonHeight / 2});
  // The position above adds half the button's height, which is right only for a centred pivot. The
  // hint then fills the band from exitBottom to exitBottom + buttonHeight, the same one the exit
  // button takes.
  hintObject->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  auto* hint = hintObject->AddComponent<UiText>();
  hint->text = "TAP TO SKIP";
  hint->fontSize = ui::caption;
  hint->color = ui::textDim;

  GameObject* middle = Widget(root, "Middle", {0.5f, 0.5f}, {ui::referenceWidth, 1400});
  panel->score = Label(middle, "Caption", {0, captionY}, {1000, 140}, ui::title, true);
  panel->highScore = Label(middle, "Place", {0, placeY}, {1000, 100}, ui::heading, true);
  panel->actualScore = Label(middle, "BigScore", {0, 0}, {1040, 240}, ui::display, true);
  // Starts at the height for a score that did not place. The panel also gets both heights at the
  // end of Build; they are local to "Middle", whose origin is the screen's centre.
  panel->actualScore->transform->SetLocalPosition({0, scoreFailY, 0});

  // The colour animators and their frames: the place line's eight are pairs for 1st, 2nd, 3rd and
  // not placed (its frame ranges (0,1), (2,3), (4,5), (6,7)).
  const Color gold{1.f, 0.8f, 0.25f, 1}, silver{0.8f, 0.85f, 0.93f, 1}, bronze{0.86f, 0.55f, 0.3f, 1};
  panel->scoreColors = Shimmer(panel->score, {Color::White(), {0.62f, 0.82f, 1.f, 1}}, 0.6f);
  // The order of the colours is part of the contract, as the frame ranges index into it. Each pair
  // is a base colour and a lighter or darker form of it: gold (1, 0.8, 0.25) goes with about (1,
  // 0.91, 0.66).
  panel->highScoreColors = Shimmer(panel->highScore,
                                   {gold, Color::Lerp(gold, Color::White(), 0.55f), silver, Dim(silver, 0.75f), bronze,
                                    Color::Lerp(bronze, Color::White(), 0.4f), ui::textDim, Dim(ui::textDim, 0.7f)},
                                   0.45f);
  panel->actualScoreColors = Shimmer(panel->actualScore, {Color::White(), {1.f, 0.92f, 0.68f, 1}}, 0.5f);

  // The ball upgrade: the track and its fill on one object (drawn in that order, shown and hidden
  // as one piece), with its label above.
  GameObject* bar = Widget(middle, "UpgradeBar", {0.5f, 0.5f}, {sliderWidth, sliderHeight}, {0, sliderY});
  auto* trackImage = bar->AddComponent<UiImage>();
  trackImage->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  trackImage->sprite.cornerRadius = 0.5f;
  trackImage->color = ui::panelRaised;
  trackImage->raycastTarget = false;
  auto* fillImage = bar->AddComponent<UiImage>();
  // Copied after the corner radius is set, so the fill's ends match the track's.
  fillImage->sprite = trackImage->sprite;
  fillImage->type = ImageType::Filled;
  fillImage->fillMethod = FillMethod::Horizontal;
  fillImage->fillOrigin = 0;
  fillImage->fillAmount = 0;
  fillImage->color = ui::hitsAccent;
  fillImage->raycastTarget = false;
  // The object carries two UiImages, and the panel must get this one: only the fill is of the
  // Filled type that fillAmount acts on.
  panel->sliderBulletsIncrement = fillImage;
  // The label is a child of the bar, so the bar's height is taken off: -110 - (-170) = 60 above
  // the bar's centre.
  Label(bar, "UpgradeLabel", {0, upgradeLabelY - sliderY}, {800, 60}, ui::caption, false, ui::textDim)->text = "NEXT EXTRA BALL";
  panel->showBulletsIncrement = Label(middle, "Plus", {0, plusY}, {1000, 90}, ui::heading, true, ui::hitsAccent);

  GameObject* listObject = Widget(middle, "Unlocked", {0.5f, 0.5f}, {1000, 600}, {0, unlockTopY});
  // With the pivot on the top edge the list hangs down from unlockTopY: its box runs from -320 to
  // -920, and added lines grow downwards, away from the "+" line.
  listObject->GetComponent<RectTransform>()->pivot = {0.5f, 1};
  panel->unlockedText = listObject->AddComponent<UiText>();
  panel->unlockedText->alignment = TextAnchor::UpperCenter;
  panel->unlockedText->enableWordWrapping = false;
  panel->unlockedText->lineSpacing = 1.1f;
  panel->unlockedColors = listObject->AddComponent<ColorSwift_v003>();
  panel->unlockedColors->targetsColor = {Color::White(), ui::textDim};
  panel->unlockedColors->duration = 0.7f;
  panel->unlockedFontSize = ui::body;
  panel->skipFontSize = ui::caption;

  // The exit button, over the skip hint's place once the count-up is done.
  GameObject* exit = Widget(root, "GameOverExit", {0.5f, 0}, {ui::buttonWidth, ui::buttonHeight}, {0, exitBottom});
  auto* exitImage = exit->AddComponent<UiImage>();
  exitImage->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  exitImage->sprite.cornerRadius = 0.3f;
  exitImage->color = ui::panelRaised;
  panel->exitButton = exit->AddComponent<Button>();
  panel->exitButton->colors.pressedColor = ui::pressedTint;
  GameObject* exitLabel = exit->CreateChild("Label");
  exitLabel->AddComponent<RectTransform>()->Stretch();
  auto* exitText = exitLabel->AddComponent<UiText>();
  exitText->text = "MENU";
  exitText->fontSize = ui::heading;
  exitText->bold = true;
  exitText->color = ui::text;

  panel->waitingList = content.waitingList;
  panel->waitingDuration = content.waitingDuration;
  AudioMixer& mixer = Audio::Current().Mixer("Main");
  for (const std::string& name : content.changingMixers) {
    AudioMixerGroup* g = mixer.FindGroup(name);
    if (!g) Debug::LogError("GAME OVER CONTENT: NO MIXER GROUP \"" + name + "\"; THAT SWITCH IS SKIPPED");
    // A group that was not found is still pushed, as null, so the remaining name keeps its index:
    // without "Effects", "Counting" is still entry 1. Code that reads this list has to allow for
    // null entries.
    panel->changingMixers.push_back(g);
  }
  panel->scoreYPositionFail = scoreFailY;
  panel->scoreYPosition = scorePlacedY;

  root->SetActive(false);
  return p;
}

// The object goes under `parent` and not under the panel, so the panel's being inactive does not
// switch it off.
NewMenuControl* GameOverBuilder::BuildMenuControl(Scene& scene, GameObject* parent) {
  GameObject* o = parent ? parent->CreateChild("NewMenuControl") : scene.CreateObject("NewMenuControl");
  auto* nmc = o->AddComponent<NewMenuControl>();
  nmc->bulletsIncrement = NewMenuControl::LoadUpgradeTable();
  return nmc;
}

}  // namespace inward
