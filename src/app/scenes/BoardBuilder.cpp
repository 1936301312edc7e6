/*
 * Builds the play field's objects from a BoardContent. Both grids get their measures and an
 * instance callback that dresses each new object, and only then are activated; the board's
 * callback is BuildCell. Once the board's cells exist, BuildBoard pairs them by index with the
 * content's list and writes their links. BuildGenerator comes last, since it takes the finished
 * board and the sprites that BuildWalls returned.
 */
#include "app/scenes/BoardBuilder.h"

#include <string>

#include "app/scenes/ScenePieces.h"
#include "field/BricksGenerator.h"
#include "field/CloseItemChanger.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "field/HexagonRotateAnim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace inward {

using namespace scenes;

// Dresses an empty object as one board cell. Sprite, collider and number all start unseen or
// switched off, so a fresh cell shows nothing and stops nothing. The links are left empty here,
// because the neighbours may not exist yet; BuildBoard fills them.
void BoardBuilder::BuildCell(GameObject& root, const BoardContent& content) {
  const float radius = content.cellRadius;
  // The size is the full width across, twice the radius: a radius of 0.5 gives a 1 by 1 sprite.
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
  // Cell and links point at each other; BuildBoard reaches the links through cell->coli, so both
  // lines are needed.
  links->gridParent = cell;
  cell->coli = links;
  // The number stays readable at the brick's scale: about half the cell's height.
  WorldText* number = AddText(root, "Number", {0, 0, -0.1f}, radius * 0.78f, numberOrder);
  number->SetEnabled(false);
  cell->numberB = number;
}

HexaGrid* BoardBuilder::BuildBackground(Scene& scene, GameObject* parent, const BoardContent& content) {
  // Hexagon outlines behind everything, slowly turning.
  GameObject* bgRoot = scene.CreateObject("HexagonBackground", parent);
  bgRoot->tag = "HEXAGON_BG";
  GameObject* bgGridObject = scene.CreateObject("BackgroundGrid", bgRoot);
  bgGridObject->transform.SetPosition(content.bgPosition);
  auto* background = bgGridObject->AddComponent<HexaGrid>();
  background->isBackGround = true;
  background->distanceX = content.bgDistanceX;
  background->distanceY = content.bgDistanceY;
  background->gridAmmountX = content.bgAmmountX;
  background->gridAmmountY = content.bgAmmountY;
  background->other = content.bgOther;
  const float bgRadius = content.bgCellRadius;
  const float bgR = content.bgR, bgR2 = content.bgR2;
  // The numbers are copied into the callback, so unlike the board's it does not need the content
  // to stay alive.
  background->instance = [bgRadius, bgR, bgR2](GameObject& o) {
    AddSprite(o, Sprite::Shape(SpriteShape::HexagonOutline), {2 * bgRadius, 2 * bgRadius}, {0.7f, 0.7f, 0.7f, 0.5f},
              backgroundOrder);
    auto* spin = o.AddComponent<HexagonRotateAnim>();
    spin->r = bgR;
    spin->r2 = bgR2;
  };
  background->Activate();
  // The generator tints the background hexagons a light grey of random alpha; their tint keeps a
  // third of it: faint outlines over the drifting gradient. Lines, not filled hexagons, and no veil
  // over them: the software renderer blends a few thousand pixels instead of the whole screen.
  std::vector<SpriteRenderer*> renderers;
  // Has to follow Activate, as the hexagons must exist to be found. The search starts at bgRoot
  // and so reaches those under the grid object below it.
  bgRoot->GetComponentsInChildren<SpriteRenderer>(renderers, true);
  for (SpriteRenderer* r : renderers) r->tint = {1, 1, 1, 0.3f};
  return background;
}

HexaGrid* BoardBuilder::BuildBoard(Scene& scene, GameObject* parent, const BoardContent& content) {
  GameObject* boardObject = scene.CreateObject("Board", parent);
  boardObject->transform.SetPosition(content.position);
  auto* grid = boardObject->AddComponent<HexaGrid>();
  grid->distanceX = content.distanceX;
  grid->distanceY = content.distanceY;
  grid->gridAmmountX = content.gridAmmountX;
  grid->gridAmmountY = content.gridAmmountY;
  grid->other = content.other;
  grid->scale = content.scale;
  const BoardContent* c = &content;
  // Copies just the pointer, so the content is read anew whenever a cell is dressed.
  grid->instance = [c](GameObject& o) { BuildCell(o, *c); };
  grid->Activate();
  grid->RefreshAllBricks();
  // This is the grid's own list, not a copy, so nothing in the loop below may refresh it.
  const std::vector<GridObject*>& cells = grid->allBricks;
  if (cells.size() != content.cells.size()) {
    Debug::LogError("FIELD: THE BOARD MADE " + std::to_string(cells.size()) + " CELLS, THE CONTENT LISTS " +
                    std::to_string(content.cells.size()));
  }
  // Runs to the shorter of the two lists: with 40 cells and 42 entries, the last two entries are
  // logged above as a wrong count and then left out.
  for (std::size_t i = 0; i < cells.size() && i < content.cells.size(); ++i) {
    const BoardCell& bc = content.cells[i];
    GridObject* g = cells[i];
    // Cells and entries are matched by index alone, so name and place (within 0.001) are checked
    // to catch a grid that made its cells in another order. A mismatch is logged and the links are
    // written all the same.
    if (Vector2::Distance(g->transform->Position().XY(), bc.position) > 1e-3f || g->gameObject->name != bc.name) {
      Debug::LogError("FIELD: CELL " + g->gameObject->name + " IS NOT WHERE THE CONTENT PUTS " + bc.name);
    }
    g->nearBrick = bc.nearBrick;
    for (int k = 0; k < 3; ++k) {
      // A link is an index into the same list of cells; a negative one means no neighbour on that
      // side.
      const int l = bc.links[static_cast<std::size_t>(k)];
      g->coli->gridNeighbors.resize(3);
      // With 6 cells, links of 4, -1 and 7 become cell 4, null and null, so a bad index never
      // reads past the list.
      g->coli->gridNeighbors[static_cast<std::size_t>(k)] = l >= 0 && l < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(l)] : nullptr;
    }
    // Waits until all three raw entries are in place; inside the loop it would work on a
    // half-filled list.
    g->coli->CompactNeighbors();
  }
  return grid;
}

// Returns the sprites because BuildGenerator hands them on to the generator; the walls keep the
// content's order.
BoardBuilder::Walls BoardBuilder::BuildWalls(Scene& scene, GameObject* parent, const BoardContent& content) {
  Walls walls;
  for (const BoardRect& w : content.outerWalls) {
    GameObject* o = scene.CreateObject(w.name.empty() ? "Wall" : w.name, parent);
    o->transform.SetPosition({w.center.x, w.center.y, 0});
    walls.outerWalls.push_back(AddSprite(*o, Sprite::Shape(SpriteShape::Square), w.size, {0.066f, 0.066f, 0.066f, 1}, wallOrder));
    // Takes the same size as the sprite, so the wall is struck where it is seen.
    o->AddComponent<BoxCollider2D>(w.size);
  }
  GameObject* warning = scene.CreateObject("Warning", parent);
  // The ring's thickness is given as a share of its radius: a width of 0.2 on a radius of 2 is
  // 0.1. The radius must therefore not be zero. The sprite is 4 across, and the scale below makes
  // that 4.68.
  walls.warning = AddSprite(*warning, Ring(content.warningWidth / content.warningRadius),
                            {2 * content.warningRadius, 2 * content.warningRadius}, {0.89f, 0, 0, 0.4666667f},
                            warningOrder);
  warning->transform.SetLocalScale({1.17f, 1.17f, 0.3f});
  // Only the object is switched off; the renderer in walls.warning remains for the generator to
  // hold.
  warning->SetActive(false);
  return walls;
}

// Copies the content's settings across one by one, so a table added to BoardContent reaches the
// generator only with a line of its own here. The board and walls must come from the earlier
// calls.
BricksGenerator* BoardBuilder::BuildGenerator(Scene& scene, GameObject* parent, const BoardContent& content,
                                              HexaGrid* board, const Walls& walls) {
  GameObject* generatorObject = scene.CreateObject("Generator", parent);
  auto* generator = generatorObject->AddComponent<BricksGenerator>();
  BricksGenerator& g = *generator;
  g.output = board;
  g.source = content.source;
  g.sourceHidden = content.sourceHidden;
  g.sourceEmpty = content.sourceEmpty;
  g.dangerDefault = content.dangerDefault;
  g.unlockedBlocks = content.unlockedBlocks;
  g.maxBricks = content.maxBricks;
  g.maxBricksTime = content.maxBricksTime;
  g.maxBricksHits = content.maxBricksHits;
  g.energyLevel = content.energyLevel;
  g.colorLevel = content.colorLevel;
  g.energyLevelHits = content.energyLevelHits;
  g.colorLevelHits = content.colorLevelHits;
  g.addingIntensityColor = content.addingIntensityColor;
  g.outerWalls.assign(walls.outerWalls.begin(), walls.outerWalls.end());
  // The warning sign goes in under the name wait, still inactive at this point.
  g.wait = walls.warning;
  return generator;
}

}  // namespace inward
