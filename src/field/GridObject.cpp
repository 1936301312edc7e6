/*
 * Keeps the state and the look of one board cell in step. Callers set `brickType`, directly or
 * through a template, and ChooseBrickType derives the sprite, layer, collider and flags from it.
 * Damage lowers `energy` first; Detection later turns an energy of 0 or below into score, power-up
 * and an empty cell. BrickAdapt moves a brick by copying fields and emptying the source. The
 * effects, the balls and the score display are reached through the table that Table() caches.
 */
#include "field/GridObject.h"

#include <cstdio>
#include <string>

#include "field/CloseItemChanger.h"
#include "game/BallSetRole.h"
#include "game/EffectsRole.h"
#include "game/GameOverRole.h"
#include "game/HeadsUpRole.h"
#include "game/LauncherRole.h"
#include "game/REF.h"
#include "platform/physics/Collider2D.h"
#include "platform/io/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/core/Random.h"
#include "platform/render/WorldText.h"
#include "toolkit/StringEx.h"

namespace inward {
namespace {

// An undefined name falls back to the default layer, so -1 is never written to an object.
int LayerOf(const char* name) {
  const int l = Layers::NameToLayer(name);
  return l < 0 ? Layers::Default : l;
}

}  // namespace

REF* GridObject::Table() {
  // Looked up on first need: the table may be made after the cells.
  if (!reference) reference = REF::Find();
  return reference.Get();
}

void GridObject::EnsureLayers() {
  // A name that is already defined keeps its index, so repeated calls change nothing.
  if (Layers::NameToLayer(fullLayer) < 0 && !Layers::Define(8, fullLayer)) Debug::LogError("GRID: LAYER \"Full\" CANNOT BE MADE");
  if (Layers::NameToLayer(emptyLayer) < 0 && !Layers::Define(9, emptyLayer)) Debug::LogError("GRID: LAYER \"Empty\" CANNOT BE MADE");
}

void GridObject::Awake() {
  // References assigned beforehand are kept; only the gaps are filled from this object and its
  // "Number" child.
  if (!brickRenderer) brickRenderer = GetComponent<SpriteRenderer>();
  collider = GetComponent<PolygonCollider2D>();
  if (!coli) coli = GetComponent<CloseItemChanger>();
  if (!numberB) {
    if (GameObject* n = gameObject->Find("Number")) numberB = n->GetComponent<WorldText>();
  }
}

Color GridObject::CurrentColor() const { return brickRenderer ? brickRenderer->color : Color::Clear(); }

void GridObject::SetColor(Color c) {
  if (brickRenderer) brickRenderer->color = c;
}

void GridObject::BrickSetLayer(const std::string& l) {
  const int layer = LayerOf(l.c_str());
  gameObject->layer = layer;
  // Only the first two children follow the cell's layer; further ones keep their own.
  for (int i = 0; i < 2 && i < gameObject->ChildCount(); ++i) gameObject->Child(i)->layer = layer;
}

void GridObject::EnableCollider(bool value) {
  // Looked up here as well, for calls that arrive before Awake has run.
  if (!collider) collider = GetComponent<PolygonCollider2D>();
  if (collider && collider->IsEnabled() != value) collider->SetEnabled(value);
}

void GridObject::ChooseBrickType() {
  // Every type starts from a visible, harmless cell with its collider on, and the danger and empty
  // cases take back what they don't need. An unknown type passes through with `hasSomething`
  // unchanged.
  if (brickRenderer) brickRenderer->SetEnabled(true);
  isDanger = false;
  EnableCollider(true);
  auto number = [this](bool on) {
    if (numberB && numberB->IsEnabled() != on) numberB->SetEnabled(on);
  };
  switch (brickType) {
    case 0:
    case 1:
    case 2:
      BrickSetLayer(fullLayer);
      if (brickRenderer) brickRenderer->sprite = brickType == 0 ? fullItem : brickType == 1 ? powerATexture : powerBTexture;
      transform->SetLocalScale({fullItemSize, fullItemSize, fullItemSize});
      hasSomething = true;
      number(true);
      break;
    case -2:
      BrickSetLayer("Default");
      if (brickRenderer) {
        brickRenderer->sprite = dangerItem;
        brickRenderer->color = dangerItemColor;
        brickRenderer->SetEnabled(true);
      }
      hasSomething = false;
      transform->SetLocalScale({dangerItemSize, dangerItemSize, dangerItemSize});
      EnableCollider(false);
      number(false);
      isDanger = true;
      break;
    case -1:
      BrickSetLayer(emptyLayer);
      hasSomething = false;
      if (brickRenderer) {
        // The renderer was enabled above, so an empty cell is made invisible by having no sprite
        // and a clear colour.
        brickRenderer->sprite = Sprite{};
        brickRenderer->color = Color::Clear();
      }
      EnableCollider(false);
      number(false);
      break;
    default:
      break;
  }
  // Runs after the switch has turned the number on, and hides it again when the energy is below 2.
  if (hasSomething) SetText();
}

void GridObject::SetEmpty() {
  if (brickRenderer) brickRenderer->SetEnabled(false);
  if (numberB && numberB->IsEnabled()) numberB->SetEnabled(false);
  // `energy` keeps its old value in an empty cell, so test `hasSomething` before reading it.
  brickType = -1;
  ChooseBrickType();
}

void GridObject::SetAsDanger() {
  brickType = -2;
  ChooseBrickType();
}

void GridObject::SetText() {
  if (!numberB) return;
  if (energy < 2) {
    if (numberB->IsEnabled()) numberB->SetEnabled(false);
    return;
  }
  if (!numberB->IsEnabled()) numberB->SetEnabled(true);
  numberB->text = std::to_string(energy);
  // Long energies of late blocks shrink to stay inside the hexagon: three digits fit at full size.
  if (numberSize <= 0) numberSize = numberB->fontSize;
  const std::size_t digits = numberB->text.size();
  // The font shrinks in proportion to the digit count: from a full size of 30, four digits give
  // 22.5 and five give 18. The full size is remembered once, so repeated calls don't shrink it
  // further.
  numberB->fontSize = digits <= 3 ? numberSize : numberSize * 3.f / static_cast<float>(digits);
}

bool GridObject::ReduceBrick(int value) {
  energy -= value;
  // A false result leaves the cell's type, flags and collider as they were; emptying it is up to
  // the caller.
  if (energy <= 0) {
    PowerUpProcess();
    return false;
  }
  if (brickRenderer) {
    const Color c = brickRenderer->color;
    // Each surviving hit takes 0.048 off the sum of the channels until it is 1.25 or less. A white
    // brick, with a sum of 3, stops darkening after 37 hits.
    if (c.r + c.g + c.b > 1.25f) brickRenderer->color = {c.r - 0.016f, c.g - 0.016f, c.b - 0.016f, 1};
  }
  SetText();
  return true;
}

void GridObject::PowerUpProcess() {
  if (brickType == 2) {
    REF* ref = Table();
    if (auto* fx = ref ? ref->Target<EffectsRole>(REF::particlesPlayer) : nullptr) {
      const Vector3 at = transform->Position();
      fx->PlayAndPosition(8, {at.x, at.y, 5});
    }
    // The circles are nested, so the damage adds up towards the centre: a full cell reached by all
    // three loses 12, one reached by the outer two 8, and one reached only by the widest 4. The
    // cells stay in place until Detection runs on them.
    ExplodeReduceEnergy(4, 1.2f);
    ExplodeReduceEnergy(4, 0.8f);
    ExplodeReduceEnergy(4, 0.4f);
  } else if (brickType == 1) {
    REF* ref = Table();
    if (auto* balls = ref ? ref->Target<BallSetRole>(REF::bulletsController) : nullptr) {
      // Gravity power 0 becomes 2 and 2 becomes 3; other values stay as they are.
      if (balls->GravityPower() == 2) balls->SetGravityPower(3);
      else if (balls->GravityPower() == 0) balls->SetGravityPower(2);
    }
    if (auto* fx = ref ? ref->Target<EffectsRole>(REF::particlesPlayer) : nullptr) {
      const Vector3 at = transform->Position();
      fx->PlayAndPosition(7, {at.x, at.y, 5});
    }
    if (auto* nct = ref ? ref->Target<LauncherRole>(REF::centerThrow) : nullptr) {
      nct->TintArrow(Color{0.87f, 0.743f, 1.f, 0.85f} * 0.5f);
    }
  }
}

void GridObject::ExplodeReduceEnergy(int strenght, float radius) {
  for (Collider2D* c : Physics2D::OverlapCircleAll(transform->Position().XY(), radius)) {
    GridObject* g = c->GetComponent<GridObject>();
    // Energy may go below zero, for example 3 - 4 = -1; Detection treats that like 0. No power-up
    // is started here, so explosions don't recurse through this method.
    if (g && g->hasSomething && !g->isDanger) g->energy -= strenght;
  }
}

void GridObject::ExplodeEmptyDetect(float radius) {
  // The physics result is a snapshot: Detection empties cells (and explodes others) on the way.
  for (Collider2D* c : Physics2D::OverlapCircleAll(transform->Position().XY(), radius)) {
    GridObject* g = c->GetComponent<GridObject>();
    // `hasSomething` is tested when the cell's turn comes, not when the circle was queried.
    if (g && g->hasSomething) g->Detection();
  }
}

void GridObject::Detection() {
  SetText();
  if (energy > 0) return;
  if (REF* ref = Table()) {
    if (auto* hud = ref->Target<HeadsUpRole>(REF::corners)) {
      hud->ScoreBrick(StringEx::Padded(scoreEnergy, 4));
      hud->TextBricks();
    }
  }
  // Must come before SetEmpty, which sets the type to -1 and would leave PowerUpProcess nothing to
  // run.
  PowerUpProcess();
  SetEmpty();
}

void GridObject::BrickAdapt(GridObject* grido) {
  if (!grido) return;
  // The arriving brick is drawn in this cell in dark red and its old cell is emptied before the
  // game ends. The type here stays -2.
  if (brickType == -2) {
    if (brickRenderer) {
      brickRenderer->color = {0.55f, 0.05f, 0.05f, 1};
      brickRenderer->sprite = fullItem;
    }
    transform->SetLocalScale({fullItemSize, fullItemSize, fullItemSize});
    grido->SetEmpty();
    if (auto* over = Engine::Current().FindObjectOfType<GameOverRole>(true)) over->RunGameOver();
    return;
  }
  // ChooseBrickType does not touch the colour of types 0..2, so the copied one survives it. The
  // `nearBrick` tint comes afterwards to win over it, and the source is emptied last because its
  // fields are still being read.
  SetColor(grido->CurrentColor());
  gameObject->layer = grido->gameObject->layer;
  for (int i = 0; i < 2 && i < gameObject->ChildCount(); ++i) gameObject->Child(i)->layer = grido->gameObject->layer;
  energyStoredValue = grido->energyStoredValue;
  scoreEnergy = grido->scoreEnergy;
  brickType = grido->brickType;
  energy = grido->energy;
  ChooseBrickType();
  if (nearBrick) SetColor({0.45f, 0.1f, 0.1f, 1});
  grido->SetEmpty();
}

void GridObject::InputValuesFromBrickProperties() {
  // A new cell starts with `hasSomething` true, so it must be emptied before a template can fill
  // it.
  if (hasSomething) return;
  brickType = brickProperties.powerUpValue;
  hasSomething = brickProperties.isFull;
  isDanger = brickProperties.dangerFinish;
  energy = brickProperties.health;
  // For types -2..2 this overrides the two flags just copied: a record marked full but with type
  // -1 still ends up empty.
  ChooseBrickType();
}

void GridObject::OutputToBrickProperties() {
  brickProperties.powerUpValue = brickType;
  brickProperties.isFull = hasSomething;
  brickProperties.dangerFinish = isDanger;
  brickProperties.health = energy;
}

void GridObject::DrawEnergy() {
  const int e = useRandomEnergy ? Random::Range(energyA, energyB) : energyA;
  energyStoredValue = e;
  energy = e;
}

void GridObject::BlockGeneration() {
  if (hasSomething) DrawEnergy();
  ChooseBrickType();
}

void GridObject::BlockGenSingle() {
  // Draws an energy even for a cell that holds nothing, unlike BlockGeneration.
  DrawEnergy();
  ChooseBrickType();
}

void GridObject::CleanChilds() {
  // Collected first, because detaching a child shifts the indices the loop runs on. The first two
  // children survive unless named "Number".
  std::vector<GameObject*> doomed;
  for (int i = 0; i < gameObject->ChildCount(); ++i) {
    GameObject* c = gameObject->Child(i);
    if (c->name == "Number" || i >= 2) doomed.push_back(c);
  }
  for (GameObject* c : doomed) {
    c->SetParent(nullptr, false);
    Engine::Current().Destroy(c);
  }
  numberB = nullptr;
}

void GridObject::AddChilds() {
  // Does not look for an existing number child, so run CleanChilds first or the cell ends up with
  // two.
  if (!numberObject) return;
  GameObject* n = Engine::Current().Instantiate(numberObject, {{}, 0, gameObject, {1, 1, 1}, "Number"});
  n->transform.SetLocalPosition({0, 0, -0.1f});
  numberB = n->GetComponent<WorldText>();
}

}  // namespace inward
