/*
 * Creates the play field under one root object and hands back plain pointers to its parts. Build
 * makes the reference table first because other parts take its pointer, then creates those parts
 * and fills the table's slots at the end. Board cells are made by BuildCell through the grid's
 * instance hook; Build then pairs them by index with content.cells to set nearBrick and the links.
 * No level is started here: the caller does that through the generator. AddCamera stands apart and
 * puts its camera outside the root.
 */
#include "field/FieldScene.h"

#include <cmath>
#include <string>

#include "field/BricksGenerator.h"
#include "field/CloseItemChanger.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "field/HexagonRotateAnim.h"
#include "flow/Corners.h"
#include "flow/GameOverPanel.h"
#include "flow/REF.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"

namespace inward {
namespace {

// Draw order, back to front.
constexpr int backgroundOrder = -20;
constexpr int wallOrder = 0;
constexpr int cellOrder = 2;
constexpr int numberOrder = 3;
// The launcher's disc and arrow use this order too, so they draw over bricks and numbers.
constexpr int warningOrder = 4;
constexpr int hudOrder = 10;

constexpr Color numberColor{0.96f, 0.96f, 0.96f, 1};

std::vector<Vector2> PointyHexagon(float radius) {
  std::vector<Vector2> points;
  for (int k = 0; k < 6; ++k) {
    // k = 0 gives 90 degrees, the top corner (0, radius); k = 5 gives 390, the corner at 30
    // degrees. The points run counter-clockwise.
    const float a = (90.f + 60.f * static_cast<float>(k)) * Mathf::Deg2Rad;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

SpriteRenderer* AddSprite(GameObject& o, Sprite sprite, Vector2 size, Color color, int order) {
  auto* r = o.AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

WorldText* AddText(GameObject& parent, const std::string& name, Vector3 at, float fontSize, int order) {
  GameObject* o = parent.CreateChild(name);
  // The position is local to the parent, so a cell's number moves and scales with its cell.
  o->transform.SetLocalPosition(at);
  auto* t = o->AddComponent<WorldText>();
  t->fontSize = fontSize;
  t->color = numberColor;
  t->sortingOrder = order;
  return t;
}

Sprite Ring(float thickness) {
  Sprite s = Sprite::Shape(SpriteShape::Ring);
  s.thickness = thickness;
  return s;
}

}  // namespace

void FieldScene::BuildCell(GameObject& root, const BoardContent& content) {
  const float radius = content.cellRadius;
  // A new cell starts with a clear sprite, a disabled collider and a disabled number, so at first
  // it shows nothing and takes no part in collisions.
  AddSprite(root, Sprite::Hexagon(false), {2 * radius, 2 * radius}, Color::Clear(), cellOrder);
  auto* collider = root.AddComponent<PolygonCollider2D>(PointyHexagon(radius));
  collider->SetEnabled(false);
  auto* cell = root.AddComponent<GridObject>();
  cell->fullItem = Sprite::Hexagon(false);
  cell->fullItemSize = content.fullItemSize;
  cell->powerATexture = Sprite::Shape(SpriteShape::Circle);  // gravity brick
  cell->powerBTexture = Ring(0.42f);                         // explosive brick
  cell->dangerItem = Sprite::Hexagon(false);
  cell->dangerItemColor = content.dangerItemColor;
  cell->dangerItemSize = content.dangerItemSize;
  auto* links = root.AddComponent<CloseItemChanger>();
  // Both directions are wired: GridHexChange hands gridParent to the receiving cell, and Build
  // reaches the links through coli.
  links->gridParent = cell;
  cell->coli = links;
  // The number stays readable at the brick's scale: about half the cell's height.
  WorldText* number = AddText(root, "Number", {0, 0, -0.1f}, radius * 0.78f, numberOrder);
  number->SetEnabled(false);
  cell->numberB = number;
}

GameObject* FieldScene::AddCamera(Scene& scene, const BoardContent& content) {
  GameObject* o = scene.CreateObject("FieldCamera");
  o->tag = "MainCamera";
  // The camera sits on the negative z side, the side toward which BuildCell shifts the numbers by
  // 0.1.
  o->transform.SetPosition({0, 0, -10});
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = content.cameraSize;
  cam->backgroundColor = {0.035f, 0.038f, 0.05f, 1};
  return o;
}

FieldScene FieldScene::Build(Scene& scene, const BoardContent& content) {
  GridObject::EnsureLayers();
  FieldScene f;
  f.root = scene.CreateObject("Field");
  f.reference = f.root->AddComponent<REF>();

  // Decorative background: hexagon outlines behind everything, slowly turning.
  GameObject* bgRoot = scene.CreateObject("HexagonBackground", f.root);
  bgRoot->tag = "HEXAGON_BG";
  GameObject* bgGridObject = scene.CreateObject("BackgroundGrid", bgRoot);
  bgGridObject->transform.SetPosition(content.bgPosition);
  f.background = bgGridObject->AddComponent<HexaGrid>();
  f.background->isBackGround = true;
  f.background->distanceX = content.bgDistanceX;
  f.background->distanceY = content.bgDistanceY;
  f.background->gridAmmountX = content.bgAmmountX;
  f.background->gridAmmountY = content.bgAmmountY;
  f.background->other = content.bgOther;
  // These values are copied into the lambda below, so the background's cell builder does not
  // depend on content staying alive.
  const float bgRadius = content.bgCellRadius;
  const float bgR = content.bgR, bgR2 = content.bgR2;
  f.background->instance = [bgRadius, bgR, bgR2](GameObject& o) {
    AddSprite(o, Sprite::Hexagon(false), {2 * bgRadius, 2 * bgRadius}, {0.7f, 0.7f, 0.7f, 0.5f}, backgroundOrder);
    auto* spin = o.AddComponent<HexagonRotateAnim>();
    spin->r = bgR;
    spin->r2 = bgR2;
  };
  f.background->Activate();
  // The generator tints the background hexagons a light grey of random alpha; a dark veil over
  // them (outside the tagged object, so it keeps its own colour) turns that into a faint pattern.
  GameObject* veil = scene.CreateObject("BackgroundVeil", f.root);
  // Both are half extents. With cameraSize 5 and cameraAspect 0.5 they are 2.5 and 5, and the veil
  // is 7 by 12, one unit past the view on each side.
  const float viewW = content.cameraSize * content.cameraAspect, viewH = content.cameraSize;
  AddSprite(*veil, Sprite::Shape(SpriteShape::Square), {2 * viewW + 2, 2 * viewH + 2}, {0.035f, 0.038f, 0.05f, 0.9f},
            backgroundOrder + 1);

  // The board.
  GameObject* boardObject = scene.CreateObject("Board", f.root);
  boardObject->transform.SetPosition(content.position);
  f.grid = boardObject->AddComponent<HexaGrid>();
  f.grid->distanceX = content.distanceX;
  f.grid->distanceY = content.distanceY;
  f.grid->gridAmmountX = content.gridAmmountX;
  f.grid->gridAmmountY = content.gridAmmountY;
  f.grid->other = content.other;
  f.grid->scale = content.scale;
  // The board's lambda keeps only this pointer, so content has to stay alive for as long as
  // instance can be called.
  const BoardContent* c = &content;
  f.grid->instance = [c](GameObject& o) { BuildCell(o, *c); };
  // The sizes, scale and instance must be set before Activate, which uses them to make the cells.
  // RefreshAllBricks follows so that allBricks lists those cells when it is read below.
  f.grid->Activate();
  f.grid->RefreshAllBricks();
  const std::vector<GridObject*>& cells = f.grid->allBricks;
  // A count mismatch is logged, not fatal: the loop below stops at the shorter list, and cells
  // beyond it get no links from the content.
  if (cells.size() != content.cells.size()) {
    Debug::LogError("FIELD: THE BOARD MADE " + std::to_string(cells.size()) + " CELLS, THE CONTENT LISTS " +
                    std::to_string(content.cells.size()));
  }
  for (std::size_t i = 0; i < cells.size() && i < content.cells.size(); ++i) {
    const BoardCell& bc = content.cells[i];
    GridObject* g = cells[i];
    // Links are stored as indices, so cell i must be the content's cell i. Position (within 0.001)
    // and name are compared to reveal a different order; a mismatch is logged and the entry is
    // still applied by index.
    if (Vector2::Distance(g->transform->Position().XY(), bc.position) > 1e-3f || g->gameObject->name != bc.name) {
      Debug::LogError("FIELD: CELL " + g->gameObject->name + " IS NOT WHERE THE CONTENT PUTS " + bc.name);
    }
    g->nearBrick = bc.nearBrick;
    for (int k = 0; k < 3; ++k) {
      const int l = bc.links[static_cast<std::size_t>(k)];
      // CompactNeighbors, which Awake also runs, can leave fewer than three entries, so the list
      // is brought back to three before entry k is written.
      g->coli->gridNeighbors.resize(3);
      // An index outside the cell list, such as -1, becomes an empty entry, which CompactNeighbors
      // then drops.
      g->coli->gridNeighbors[static_cast<std::size_t>(k)] = l >= 0 && l < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(l)] : nullptr;
    }
    // This runs after all three entries are written, because it also sets size, and GridHexChange
    // moves nothing while size is 0.
    g->coli->CompactNeighbors();
  }

  // Walls and the warning sign.
  std::vector<SpriteRenderer*> walls;
  for (const BoardRect& w : content.outerWalls) {
    GameObject* o = scene.CreateObject(w.name.empty() ? "Wall" : w.name, f.root);
    o->transform.SetPosition({w.center.x, w.center.y, 0});
    walls.push_back(AddSprite(*o, Sprite::Shape(SpriteShape::Square), w.size, {0.066f, 0.066f, 0.066f, 1}, wallOrder));
    // The collider takes the sprite's size, so the wall blocks exactly where it is drawn.
    o->AddComponent<BoxCollider2D>(w.size);
  }
  GameObject* warning = scene.CreateObject("Warning", f.root);
  // The ring's thickness is a share of its radius: a width of 0.1 on a radius of 2 gives 0.05. The
  // sprite size is the full diameter.
  SpriteRenderer* warningSprite = AddSprite(*warning, Ring(content.warningWidth / content.warningRadius),
                                            {2 * content.warningRadius, 2 * content.warningRadius},
                                            {0.89f, 0, 0, 0.4666667f}, warningOrder);
  // The scale enlarges the sign beyond the authored size: a radius of 1 is drawn as 1.17.
  warning->transform.SetLocalScale({1.17f, 1.17f, 0.3f});
  warning->SetActive(false);

  // The pieces of the scene the field talks to.
  GameObject* launcherObject = scene.CreateObject("Launcher", f.root);
  f.launcher = launcherObject->AddComponent<NewCenterThrow>();
  GameObject* arrowAnchor = scene.CreateObject("ArrowAnchor", launcherObject);
  GameObject* arrow = scene.CreateObject("Arrow", arrowAnchor);
  // The offset is from the anchor, so turning the anchor swings the arrow around the launcher. The
  // arrow is 0.5 long and spans 0.3 to 0.8, outside the disc's radius of 0.17.
  arrow->transform.SetLocalPosition({0, 0.55f, 0});
  AddSprite(*arrow, Sprite::Shape(SpriteShape::Arrow), {0.22f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.425f}, warningOrder);
  f.launcher->arrowAnchor = &arrowAnchor->transform;
  AddSprite(*launcherObject, Sprite::Shape(SpriteShape::Circle), {0.34f, 0.34f}, {0.85f, 0.85f, 0.85f, 1}, warningOrder);

  GameObject* ballsObject = scene.CreateObject("Balls", f.root);
  f.balls = ballsObject->AddComponent<NewBulletsController>();
  f.balls->reference = f.reference;

  GameObject* bordersObject = scene.CreateObject("Borders", f.root);
  f.borders = bordersObject->AddComponent<NewestBorderSystem>();
  // With fewer than three heights in the content, the border component keeps its own positionsY.
  if (content.bordersPositionsY.size() >= 3) f.borders->positionsY = content.bordersPositionsY;
  // Side 0 makes the lower blocker and side 1 the upper one; each transform goes into the matching
  // border field.
  for (int side = 0; side < 2; ++side) {
    GameObject* blocker = scene.CreateObject(side == 0 ? "BlockerDown" : "BlockerUp", bordersObject);
    AddSprite(*blocker, Sprite::Shape(SpriteShape::Square), content.blockerSize, {0.12f, 0.12f, 0.14f, 1}, wallOrder);
    blocker->AddComponent<BoxCollider2D>(content.blockerSize);
    (side == 0 ? f.borders->blockerDown : f.borders->blockerUp) = &blocker->transform;
  }
  // Called only once both blockers and the heights are in place, since it resets the movement of
  // what was just wired.
  f.borders->ResetMovement();

  GameObject* hudObject = scene.CreateObject("Corners", f.root);
  f.hud = hudObject->AddComponent<Corners>();
  f.hud->reference = f.reference;
  // Display positions are measured inward from the view's edges. With cameraSize 5 and
  // cameraAspect 0.5, top is 4.65 and side is 2, so Balls sits at (2, 4.65) and Bricks at (-1.4,
  // -4.65).
  const float top = content.cameraSize - 0.35f;
  const float side = content.cameraSize * content.cameraAspect - 0.5f;
  f.hud->score = AddText(*hudObject, "Score", {0, top, 0}, 0.42f, hudOrder);
  f.hud->score->text = "0000";
  f.hud->inputScore = AddText(*hudObject, "InputScore", {0, top - 0.45f, 0}, 0.3f, hudOrder);
  f.hud->showBlock = AddText(*hudObject, "ShowBlock", {0, -top, 0}, 0.36f, hudOrder);
  f.hud->ballsText = AddText(*hudObject, "Balls", {side, top, 0}, 0.3f, hudOrder);
  f.hud->bricksText = AddText(*hudObject, "Bricks", {-side + 0.6f, -top, 0}, 0.3f, hudOrder);
  GameObject* pause = scene.CreateObject("Pause", hudObject);
  pause->transform.SetLocalPosition({-side, top, 0});
  AddSprite(*pause, Sprite::Shape(SpriteShape::RoundedRectangle), {0.4f, 0.4f}, {0.3f, 0.3f, 0.32f, 1}, hudOrder);
  f.hud->pause = pause;

  GameObject* overObject = scene.CreateObject("GameOver", f.root);
  f.gameOver = overObject->AddComponent<GameOverPanel>();
  f.gameOver->reference = f.reference;
  // The panel is switched off only after its component has been added and given the reference
  // table.
  overObject->SetActive(false);

  GameObject* generatorObject = scene.CreateObject("Generator", f.root);
  f.generator = generatorObject->AddComponent<BricksGenerator>();
  BricksGenerator& g = *f.generator;
  g.reference = f.reference;
  g.output = f.grid;
  g.source = content.source;
  g.sourceHidden = content.sourceHidden;
  g.sourceEmpty = content.sourceEmpty;
  g.dangerDefault = content.dangerDefault;
  g.unlockedBlocks = content.unlockedBlocks;
  g.maxBricks = content.maxBricks;
  // The level tables are vectors held by the generator itself, so changing the content after Build
  // does not alter them.
  g.energyLevel = content.energyLevel;
  g.colorLevel = content.colorLevel;
  g.energyLevelHits = content.energyLevelHits;
  g.colorLevelHits = content.colorLevelHits;
  g.addingIntensityColor = content.addingIntensityColor;
  g.outerWalls = walls;
  g.wait = warningSprite;

  // The slots are filled once all these parts exist. Parts given the table earlier could not find
  // one another through it until now, so work that needs a role has to wait until Build has
  // reached this point.
  f.reference->Set(REF::corners, f.hud);
  f.reference->Set(REF::bulletsController, f.balls);
  f.reference->Set(REF::centerThrow, f.launcher);
  f.reference->Set(REF::bricksGenerator, f.generator);
  f.reference->Set(REF::hexaGrid, f.grid);
  f.reference->Set(REF::borderSystem, f.borders);
  return f;
}

}  // namespace inward
