/*
 * Loads the looks of the level-cleared panel from a bounded JSON file and builds the panel's
 * object tree. LoadLooks passes each entry to a LooksReader, which turns the shape into a Sprite
 * and the two gradients into Materials; an entry that fails any of these becomes a PlainLook, so
 * the result has lookCount looks whatever the file holds. Build takes such a list together with
 * the objects to hide, creates the pieces back to front and hands their pointers to
 * GameClearedScript. It ends with the whole tree inactive, and nothing here opens it.
 */
#include "app/scenes/ClearedBuilder.h"

#include "app/scenes/UiPieces.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "effects/AnimateBackground.h"
#include "field/GameClearedScript.h"
#include "game/UiStyle.h"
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
#include "toolkit/StringEx.h"
#include "toolkit/SteppedAnimators.h"

namespace inward {
namespace {

using json = nlohmann::json;

constexpr std::size_t maxLooksBytes = 64 * 1024;
// The reader goes four containers deep: the root object, the looks array, a look, then its shape
// or gradient object. A deeper format needs a higher limit.
constexpr int maxLooksDepth = 6;

// Layout, canvas units (1080 wide, 1920 tall at 9:16, up to 2520 at 9:21). Top: title and mode,
// placed by their top edges; centre: the shape with the block line and the four cards below it;
// bottom: the button, placed by its bottom edge. The gaps between the three groups grow on taller
// screens.
constexpr float titleY = -120, titleHeight = 150, modeY = -270, modeHeight = 100;
// The shape reaches from 260 - 290 = -30 up to 550, and the first card row's upper edge is at -165
// + 95 = -70, so 40 units stay free between them. Changing a size or a height here means redoing
// this sum.
constexpr float shapeY = 260, shapeSize = 580, coreSize = 350;
// Cards are 190 high, so a row step of 214 leaves 24 units between the rows. The second row is
// centred at -379 and ends at -474.
constexpr float cardsY = -165, cardsRowGap = 214;  // first row's centre, then one row lower
// Two 470-wide cards centred at -250 and 250 leave a 30-unit gap in the middle and reach out to
// 485, inside the 540 of half the canvas.
constexpr float cardWidth = 470, cardHeight = 190, cardsColumnX = 250;
constexpr float buttonY = 230, buttonWidth = 1.25f * ui::buttonWidth, buttonHeight = 1.2f * ui::buttonHeight;
constexpr int canvasOrder = 20;  // over the HUD and the launcher's controls

// A shimmer of the reveal's white: light tints and back, slowly.
constexpr Color titleShimmer{1.f, 0.9f, 0.62f, 1};
constexpr Color lineShimmer{0.78f, 0.9f, 1.f, 1};

// Checks the whole form before StringEx::ToColor sees the text, so the converter only gets six or
// eight hex digits without the "#". "#FF8000" goes on as "FF8000"; "FF8000", "#FFF" and a JSON
// number all give nullopt.
std::optional<Color> ParseColour(const json& v) {
  if (!v.is_string()) return std::nullopt;
  std::string s = v.get<std::string>();
  if (s.empty() || s[0] != '#') return std::nullopt;
  s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  for (char c : s) {
    // The cast matters: isxdigit is undefined for negative values, and a non-ASCII byte is
    // negative where char is signed.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return StringEx::ToColor(s);
}

// Lives for one LoadLooks call: `path` is a reference, so the string must outlive the reader, and
// `problems` may be null.
struct LooksReader {
  const std::string& path;
  std::vector<std::string>* problems;

  // The message is logged before it is moved into the list; after the move its content is no
  // longer usable.
  void Problem(const std::string& where, const std::string& reason) const {
    std::string message = "CLEARED LOOKS: " + path + ": " + where + ": " + reason;
    Debug::LogError(message);
    if (problems) problems->push_back(std::move(message));
  }

  // "kind" is required, while "thickness" and "points" are optional and leave the Sprite's own
  // value when absent. One that is present but out of range rejects the whole shape rather than
  // being clamped.
  std::optional<Sprite> Shape(const json& o, const std::string& where) const {
    static const std::map<std::string, SpriteShape> kinds = {
        {"Square", SpriteShape::Square},
        {"Circle", SpriteShape::Circle},
        {"Ring", SpriteShape::Ring},
        {"HexagonFlatTop", SpriteShape::HexagonFlatTop},
        {"HexagonPointyTop", SpriteShape::HexagonPointyTop},
        {"RoundedRectangle", SpriteShape::RoundedRectangle},
        {"HexagonRing", SpriteShape::HexagonRing},
        {"Star", SpriteShape::Star},
        {"Polygon", SpriteShape::Polygon},
    };
    // The order of these tests counts: each one makes the next legal, since reading a missing key
    // of a const json is undefined and get<std::string> throws on another type.
    if (!o.is_object() || !o.contains("kind") || !o["kind"].is_string() || !kinds.count(o["kind"].get<std::string>())) {
      Problem(where + ".kind", "must be one of the shape kinds");
      return std::nullopt;
    }
    Sprite s = Sprite::Shape(kinds.at(o["kind"].get<std::string>()));
    if (o.contains("thickness")) {
      const json& t = o["thickness"];
      if (!t.is_number() || !(t.get<double>() > 0 && t.get<double>() <= 1)) {
        Problem(where + ".thickness", "must be a number above 0, at most 1");
        return std::nullopt;
      }
      s.thickness = t.get<float>();
    }
    if (o.contains("points")) {
      const json& n = o["points"];
      // A value written as 5.0 is parsed as a floating-point number and so is refused; 5 is
      // accepted.
      if (!n.is_number_integer() || n.get<int>() < 3 || n.get<int>() > 64) {
        Problem(where + ".points", "must be a whole number from 3 to 64");
        return std::nullopt;
      }
      s.points = n.get<int>();
    }
    return s;
  }

  // Returns null after reporting a problem. Both colours are required and the angle defaults to 0.
  // Each call makes a new Material, so the looks read from the file don't share one and a change
  // to one look's gradient can't show in another.
  MaterialPtr Gradient(const json& o, const std::string& where, const std::string& name) const {
    if (!o.is_object()) {
      Problem(where, "must be an object");
      return nullptr;
    }
    const auto c1 = o.contains("color1") ? ParseColour(o["color1"]) : std::nullopt;
    const auto c2 = o.contains("color2") ? ParseColour(o["color2"]) : std::nullopt;
    if (!c1 || !c2) {
      Problem(where, "color1 and color2 must be colours #RRGGBB or #RRGGBBAA");
      return nullptr;
    }
    float angle = 0;
    if (o.contains("angle")) {
      if (!o["angle"].is_number() || std::fabs(o["angle"].get<double>()) > 360) {
        Problem(where + ".angle", "must be degrees from -360 to 360");
        return nullptr;
      }
      angle = o["angle"].get<float>();
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = MaterialShader::Gradient;
    m->SetColor("Color1", *c1);
    m->SetColor("Color2", *c2);
    m->SetFloat("Angle", angle);
    m->SetFloat("Palette1OffsetX", 0);
    m->SetFloat("Palette2OffsetX", 0);
    return m;
  }
};

// What a look that could not be read shows: a plain hexagon on the panel's own colours.
ClearedProperties PlainLook(int index) {
  ClearedProperties p;
  p.showShapes = {Sprite::Hexagon(false)};
  // Looks 0 to 3 get the time accent and 4 to 7 the hits accent, so the order of the looks carries
  // the mode.
  const bool time = index < 4;
  p.shapeMat = std::make_shared<Material>();
  p.shapeMat->name = "ClearedShapePlain" + std::to_string(index);
  p.shapeMat->SetColor("Color1", time ? ui::timeAccent : ui::hitsAccent);
  p.bgMat = std::make_shared<Material>();
  p.bgMat->name = "ClearedBackgroundPlain" + std::to_string(index);
  p.bgMat->SetColor("Color1", ui::panel);
  return p;
}

// Makes one text line with its own colour animator, which swings between `shimmer` and white. The
// text has no string yet and the animator starts disabled; the caller stores the returned UiText
// in the panel's textInfo.
UiText* AddLine(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 at,
                float fontSize, Color shimmer) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchor, size, at);
  auto* text = o->AddComponent<UiText>();
  text->fontSize = fontSize;
  text->bold = true;
  text->enableWordWrapping = false;
  text->lineSpacing = 1.05f;
  auto* swift = o->AddComponent<ColorSwift_v003>();
  swift->targetsColor = {shimmer, Color::White()};
  swift->duration = 0.9f;
  swift->easeType = static_cast<int>(CurrentEase::QuadraticInOut);
  swift->SetEnabled(false);
  return text;
}

// Only the dark plate behind a statistic. It has to be created before its line, because later
// siblings are drawn on top.
void AddCard(Scene& scene, GameObject* parent, const std::string& name, Vector2 at) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {cardWidth, cardHeight}, at);
  auto* image = o->AddComponent<UiImage>();
  image->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  image->sprite.cornerRadius = 0.18f;
  image->color = {0, 0, 0, 0.32f};
  image->raycastTarget = false;
}

}  // namespace

// Runs in two stages: first find the array, leaving `list` null if the file fails at any point,
// then fill the lookCount slots one by one. A failed file therefore needs no separate return path
// and gives plain looks throughout.
std::vector<ClearedProperties> ClearedBuilder::LoadLooks(const std::string& path, std::vector<std::string>* problems) {
  LooksReader r{path, problems};
  std::vector<ClearedProperties> looks;
  // Points into `parsed`, which must therefore stay alive and unchanged until the loop below has
  // finished.
  const json* list = nullptr;
  std::optional<json> parsed;
  // The read limit is one byte above the parser's, so a text of 65537 bytes can still reach
  // ParseBoundedJson and be measured against its own limit of 65536.
  if (std::optional<std::string> text = Files::ReadText(path, maxLooksBytes + 1)) {
    std::string error;
    parsed = ParseBoundedJson(*text, maxLooksBytes, maxLooksDepth, &error);
    if (!parsed || !parsed->is_object()) r.Problem("file", parsed ? "not a JSON object" : error);
    else if (!parsed->contains("looks") || !(*parsed)["looks"].is_array()) r.Problem("looks", "must be an array");
    else list = &(*parsed)["looks"];
  } else {
    r.Problem("file", "cannot be read");
  }
  // A wrong count is reported but the entries are still used: with six, slots 6 and 7 become plain
  // looks; with ten, the last two are ignored. The null test avoids a second report for a file
  // that already failed.
  if (list && list->size() != GameClearedScript::lookCount) {
    r.Problem("looks", "must hold 8 looks, holds " + std::to_string(list->size()));
  }
  for (int i = 0; i < GameClearedScript::lookCount; ++i) {
    const std::string where = "looks[" + std::to_string(i) + "]";
    if (!list || static_cast<std::size_t>(i) >= list->size()) {
      looks.push_back(PlainLook(i));
      continue;
    }
    const json& o = (*list)[static_cast<std::size_t>(i)];
    if (!o.is_object()) {
      r.Problem(where, "must be an object");
      looks.push_back(PlainLook(i));
      continue;
    }
    // A missing key becomes a null json, which the reader refuses as a non-object, so absent and
    // malformed parts take the same path. All three parts are read before the test below, so one
    // load reports the problems of each.
    std::optional<Sprite> shape = r.Shape(o.value("shape", json()), where + ".shape");
    MaterialPtr shapeMat = r.Gradient(o.value("shapeMat", json()), where + ".shapeMat", "ClearedShape" + std::to_string(i));
    MaterialPtr bgMat = r.Gradient(o.value("bgMat", json()), where + ".bgMat", "ClearedBackground" + std::to_string(i));
    if (!shape || !shapeMat || !bgMat) {
      looks.push_back(PlainLook(i));
      continue;
    }
    looks.push_back({{*shape}, shapeMat, bgMat});
  }
  return looks;
}

std::vector<ClearedProperties> ClearedBuilder::LoadShippedLooks() { return LoadLooks(AssetsFolder() + "/flow/cleared.json"); }

ClearedBuilder::Pieces ClearedBuilder::Build(Scene& scene, GameObject* parent, std::vector<GameObject*> hide,
                                             std::vector<ClearedProperties> looks) {
  Pieces p;
  GameObject* root = scene.CreateObject("GameCleared", parent);
  p.canvas = scenes::AddGameCanvas(*root, canvasOrder);
  auto* panel = root->AddComponent<GameClearedScript>();
  p.panel = panel;
  panel->hide = std::move(hide);
  panel->clearedInfo = std::move(looks);

  // The background catches every press, so nothing of the board below is touched.
  GameObject* bg = scene.CreateObject("ClearedBackground", root);
  bg->AddComponent<RectTransform>()->Stretch();
  panel->background = bg->AddComponent<UiImage>();

  const Vector2 top{0.5f, 1}, centre{0.5f, 0.5f};
  // Slot order is fixed: 0 title, 1 mode, 2 block line, 3 to 6 the cards in the order of `names`.
  // The vector is sized first because the slots are then assigned by index.
  panel->textInfo.resize(GameClearedScript::lineCount);
  panel->textInfo[0] = AddLine(scene, root, "ClearedTitle", top, {1080 - 2 * ui::margin, titleHeight}, {0, titleY}, ui::title, titleShimmer);
  panel->textInfo[1] = AddLine(scene, root, "ClearedMode", top, {1080 - 2 * ui::margin, modeHeight}, {0, modeY}, ui::heading, lineShimmer);

  GameObject* shape = scene.CreateObject("ClearedShape", root);
  shape->AddComponent<RectTransform>()->Place(centre, {shapeSize, shapeSize}, {0, shapeY});
  panel->meshMat = shape->AddComponent<UiImage>();
  panel->meshMat->raycastTarget = false;
  auto* animated = shape->AddComponent<AnimateBackground>();
  animated->isMesh = true;  // the look's colours stay; only the palettes drift
  animated->SetEnabled(false);
  panel->meshShape = shape;
  // A dark core keeps the white block line readable on the brightest gradient; it comes and goes
  // with the shape.
  GameObject* core = scene.CreateObject("ClearedShapeCore", shape);
  core->AddComponent<RectTransform>()->Place(centre, {coreSize, coreSize});
  auto* coreImage = core->AddComponent<UiImage>();
  coreImage->sprite = Sprite::Shape(SpriteShape::Circle);
  coreImage->color = {ui::background.r, ui::background.g, ui::background.b, 0.72f};
  coreImage->raycastTarget = false;
  shape->SetActive(false);

  // A child of the root, not of the shape, so switching the shape off leaves this line alone.
  // Being created after the shape puts it over the dark core, whose width it shares.
  panel->textInfo[2] = AddLine(scene, root, "ClearedBlock", centre, {coreSize, 220}, {0, shapeY}, ui::heading, lineShimmer);

  const char* names[4] = {"ClearedMoves", "ClearedTotalScore", "ClearedHighScore", "ClearedGamesPlayed"};
  for (int i = 0; i < 4; ++i) {
    // The remainder picks the column and the quotient the row: i = 0 gives (-250, -165), 1 gives
    // (250, -165), 2 gives (-250, -379) and 3 gives (250, -379).
    const Vector2 at{(i % 2 == 0 ? -1.f : 1.f) * cardsColumnX, cardsY - static_cast<float>(i / 2) * cardsRowGap};
    AddCard(scene, root, std::string(names[i]) + "Card", at);
    UiText* line = AddLine(scene, root, names[i], centre, {cardWidth, cardHeight}, at, ui::body, lineShimmer);
    line->bold = false;  // "GAMES PLAYED" in bold would touch the card's edges
    panel->textInfo[static_cast<std::size_t>(3 + i)] = line;
  }

  GameObject* button = scene.CreateObject("ClearedContinue", root);
  button->AddComponent<RectTransform>()->Place({0.5f, 0}, {buttonWidth, buttonHeight}, {0, buttonY});
  auto* face = button->AddComponent<UiImage>();
  face->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  face->sprite.cornerRadius = 0.5f;
  face->color = ui::text;
  p.continueButton = button->AddComponent<Button>();
  p.continueButton->SetTargetGraphic(face);
  p.continueButton->colors.pressedColor = ui::pressedTint;
  GameObject* caption = scene.CreateObject("Text", button);
  caption->AddComponent<RectTransform>()->Stretch();
  auto* label = caption->AddComponent<UiText>();
  label->text = "CONTINUE";
  label->fontSize = ui::heading;
  label->bold = true;
  label->color = ui::background;
  panel->buttonProgram = p.continueButton;
  button->SetActive(false);

  root->SetActive(false);
  return p;
}

}  // namespace inward
