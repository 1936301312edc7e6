/*
 * Creates the board's cells and fills, counts and empties them as a whole. `allBricks` caches the
 * cells, and a template record is applied to the cell at the same index, so the order in which
 * Activate creates them matters. Templates only enter cells that hold nothing, which is why the
 * board is emptied before it is filled. Energies are drawn after that, and ScoreEnergyUpdate then
 * copies them as the points. Several methods read the cache without refreshing it, so it must be
 * current when they are called.
 */
#include "field/HexaGrid.h"

#include <cstdio>
#include <string>

#include "field/CloseItemChanger.h"
#include "field/GridObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/io/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "toolkit/Quorvel_v012.h"
#include "toolkit/StringEx.h"

namespace inward {
namespace {

void LogTooLong(std::size_t records, std::size_t cells) {
  Debug::LogError(std::string(HexaGrid::tooLongMessage) + " (" + std::to_string(records) + " FOR " +
                  std::to_string(cells) + ")");
}

}  // namespace

void HexaGrid::Start() {
  realTimeDraw = false;
  if (isBackGround) {
    // Scenery only: the cells stay, the behaviour goes.
    Engine::Current().Destroy(this);
    return;
  }
  for (const auto& child : gameObject->Children()) child->SetActive(true);
  // New cells claim to hold something until they are emptied, and would refuse every template.
  SetAllBricksEmpty();
}

void HexaGrid::RefreshAllBricks() {
  allBricks.clear();
  gameObject->GetComponentsInChildren<GridObject>(allBricks, true);
}

bool HexaGrid::DetectFullBrick(const GridObject* cell) { return cell && cell->hasSomething && !cell->isDanger; }

// Counts the cached cells, so the result is only as fresh as the last refresh.
int HexaGrid::CountTotalBricks() const {
  int n = 0;
  for (const GridObject* g : allBricks) n += DetectFullBrick(g) ? 1 : 0;
  return n;
}

int HexaGrid::CountTotalEnergy() const {
  int sum = 0;
  for (const GridObject* g : allBricks) {
    // Danger cells add nothing, since applying their type clears `hasSomething`.
    if (g->hasSomething) sum += g->energy;
  }
  return sum;
}

std::vector<GridObject*> HexaGrid::GiveBricksThatHaveSomething() const {
  std::vector<GridObject*> out;
  for (GridObject* g : allBricks) {
    if (DetectFullBrick(g)) out.push_back(g);
  }
  return out;
}

std::vector<Transform*> HexaGrid::GiveBricksThatHaveSomethingTransform() const {
  std::vector<Transform*> out;
  for (GridObject* g : allBricks) {
    if (DetectFullBrick(g)) out.push_back(g->transform);
  }
  return out;
}

GridObject* HexaGrid::GetRandomBrick() {
  RefreshAllBricks();
  std::vector<GridObject*> full = GiveBricksThatHaveSomething();
  if (full.empty()) return nullptr;  // callers only ask during a level; nothing to aim at otherwise
  const int i = Quorvel_v012::Random(0, static_cast<int>(full.size()) - 1);
  return full[static_cast<std::size_t>(i)];
}

void HexaGrid::SetAllBricksEmpty() {
  RefreshAllBricks();
  for (GridObject* g : allBricks) g->SetEmpty();
}

Routine HexaGrid::SetAllBricksEmptyAnimation(bool frameWait) {
  RefreshAllBricks();
  if (!frameWait) {
    // Without the wait everything is emptied within one run of the routine.
    for (GridObject* g : GiveBricksThatHaveSomething()) g->SetEmpty();
    co_return;
  }
  co_await WaitSeconds(1.3);
  // Taken again after the pause: the list must be the cells full now, not 1.3 s ago.
  for (GridObject* g : GiveBricksThatHaveSomething()) {
    g->SetEmpty();
    co_await WaitFixedStep();
    co_await WaitFixedStep();
  }
}

void HexaGrid::GenDanger(const std::vector<BricksBlock>& danger) {
  RefreshAllBricks();
  if (danger.size() > allBricks.size()) LogTooLong(danger.size(), allBricks.size());
  // Starts at record 0, unlike the block fills below, which stop at record 1. Surplus records are
  // logged and dropped.
  for (std::size_t i = 0; i < danger.size() && i < allBricks.size(); ++i) {
    allBricks[i]->brickProperties = danger[i];
    allBricks[i]->InputValuesFromBrickProperties();
  }
}

void HexaGrid::GenBlocksInstant(const std::vector<BricksBlock>& source) {
  if (source.empty()) return;
  RefreshAllBricks();
  GenBlocksInstantCached(source);
}

void HexaGrid::GenBlocksInstantCached(const std::vector<BricksBlock>& source) {
  // Repeated from the caller because this method is also an entry of its own: with an empty list,
  // `size() - 1` below would wrap round to a huge index.
  if (source.empty()) return;
  if (source.size() > allBricks.size()) LogTooLong(source.size(), allBricks.size());
  for (std::size_t i = source.size() - 1; i >= 1; --i) {
    // Records that are not full are passed over, so a danger cell beneath one stays a danger cell.
    if (i >= allBricks.size() || !source[i].isFull) continue;
    allBricks[i]->brickProperties = source[i];
    allBricks[i]->InputValuesFromBrickProperties();
  }
}

// The list is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first frame.
Routine HexaGrid::GenBlocks(std::vector<BricksBlock> value) {
  RefreshAllBricks();
  if (value.size() > allBricks.size()) LogTooLong(value.size(), allBricks.size());
  // The test comes before the decrement, so three records give the indices 2 and 1, and an empty
  // list gives none. Each record costs one frame, even when it has no cell, and records that are
  // not full are applied too.
  for (std::size_t i = value.size(); i-- > 1;) {
    co_await NextFrame();
    if (i >= allBricks.size()) continue;
    allBricks[i]->brickProperties = value[i];
    allBricks[i]->InputValuesFromBrickProperties();
  }
}

void HexaGrid::ScoreEnergyUpdate() {
  // Call this once the energies are final: later damage lowers `energy` but not the points stored
  // here.
  for (GridObject* g : allBricks) {
    if (DetectFullBrick(g)) g->scoreEnergy = g->energy;
  }
}

void HexaGrid::EnergyGridConfigSingle() {
  for (const auto& child : gameObject->Children()) {
    GridObject* g = child->GetComponent<GridObject>();
    if (!g) continue;
    // Every direct child with a cell component gets an energy, including empty cells. Without
    // `useRandomEnergy`, `energyA` is the exact value.
    const int e = g->useRandomEnergy ? Random::Range(g->energyA, g->energyB) : g->energyA;
    g->energyStoredValue = e;
    g->energy = e;
    g->ChooseBrickType();
  }
}

void HexaGrid::EnergyGridConfigEndless(int a, int b) {
  for (const auto& child : gameObject->Children()) {
    GridObject* g = child->GetComponent<GridObject>();
    // Only cells that hold something take the new range; the others keep their old `energyA` and
    // `energyB`.
    if (!g || !g->hasSomething) continue;
    g->energyA = a;
    g->energyB = b;
    const int e = g->useRandomEnergy ? Random::Range(a, b) : a;
    g->energyStoredValue = e;
    g->energy = e;
    g->ChooseBrickType();
  }
}

void HexaGrid::HideAll() {
  for (const auto& child : gameObject->Children()) child->SetActive(false);
}

void HexaGrid::ShowAll(bool show) {
  for (const auto& child : gameObject->Children()) child->SetActive(show);
}

void HexaGrid::Activate() {
  const Vector3 origin = transform->Position();
  if (gridAmmountY < 1 || !instance) return;
  // Each cell is a copy of the template at the template's own rotation (a turned cell shape must stay
  // turned). A prefab is a builder, so the rotation is read off one built for that purpose; it never
  // joins the scene.
  float rotation = 0;
  {
    GameObject probe("template");
    instance(probe);
    rotation = probe.transform.Rotation();
  }
  // Rows alternate between full and short ones, a short row having one cell less and starting half
  // a step to the right; `other` makes the first row short. With 5 columns, 3 rows and `other`
  // off, that is 5 + 4 + 5 = 14 cells. Distances are in hundredths of a unit: a `distanceX` of 90
  // gives steps of 0.9 and a shift of 0.45.
  bool shortRow = other;
  int count = 0;
  float y = origin.y;
  for (int r = 0; r < gridAmmountY; ++r) {
    const int cellsInRow = shortRow ? gridAmmountX - 1 : gridAmmountX;
    float x = shortRow ? origin.x + distanceX * 0.5f / 100.f : origin.x;
    for (int c = 0; c < cellsInRow; ++c) {
      // The count runs on across rows, so a cell's name carries its place in the creation order.
      const std::string name = StringEx::Padded(count, 3);
      GameObject* cell = Engine::Current().Instantiate(instance, {{x, y, origin.z}, rotation, nullptr, {1, 1, 1}, name});
      cell->SetParent(gameObject, true);
      cell->transform.SetLocalScale({scale, scale, scale});
      ++count;
      x += distanceX / 100.f;
    }
    y += distanceY / 100.f;
    shortRow = !shortRow;
  }
}

void HexaGrid::Clean() {
  // Destroying is deferred to the end of the frame; the children leave the hierarchy at once so the
  // new cells are the only ones a refresh finds.
  std::vector<GameObject*> old;
  // Copied first, because detaching the children changes the list being walked.
  for (const auto& child : gameObject->Children()) old.push_back(child.get());
  for (GameObject* o : old) {
    o->SetActive(false);
    o->SetParent(nullptr, true);
    Engine::Current().Destroy(o);
  }
  // The cached pointers refer to cells about to be destroyed. The list stays empty after Activate,
  // so the counts give 0 until the next refresh.
  allBricks.clear();
  Activate();
}

Routine HexaGrid::SettingNeighbors() {
  for (const auto& child : gameObject->Children()) {
    // Cells are about 9 percent larger than their final 0.75 while the neighbours are looked up,
    // and they are active with colliders on for that time. The size is put back only after a fixed
    // step has passed.
    child->transform.SetLocalScale({0.818f, 0.818f, 0.818f});
    child->SetActive(true);
  }
  RefreshAllBricks();
  for (GridObject* g : allBricks) g->EnableCollider(true);
  for (GridObject* g : allBricks) {
    if (g->coli) g->coli->GetNeighbor({0, 0, 0});
  }
  co_await WaitFixedStep();
  // Also switches the colliders off again. The routine leaves every cell empty and inactive, so
  // ShowAll(true) is needed before the board can be seen.
  for (GridObject* g : allBricks) g->SetEmpty();
  for (const auto& child : gameObject->Children()) {
    child->transform.SetLocalScale({0.75f, 0.75f, 0.75f});
    child->SetActive(false);
  }
}

}  // namespace inward
