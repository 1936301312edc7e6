#pragma once
// GridObject: one hexagonal cell of the board. At any moment it is empty, a danger cell, or holds a
// brick (plain, gravity or explosive) with an energy shown as a number. Cells never move: a brick
// moves by copying its state into a neighbouring cell (BrickAdapt) and emptying the old one.
//
// Cell types (`brickType`): -2 danger, -1 empty, 0 brick, 1 gravity brick, 2 explosive brick.
// A full cell is one with `hasSomething` set and `isDanger` clear, exactly the types 0..2; only full
// cells have their collider enabled, so balls meet nothing else.
//
// The cell's object carries the sprite renderer (`brickRenderer`), the polygon collider and the
// neighbour component (`coli`); its first child "Number" carries the energy text (`numberB`).
// Everything runs on the main thread and completes within the call.
#include <string>

#include "field/BricksBlock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace inward {

class CloseItemChanger;
class REF;
class PolygonCollider2D;
class WorldText;

class GridObject : public Component {
public:
  int brickType = -1;
  bool hasSomething = true;
  bool isDanger = false;
  int energy = 15;
  int scoreEnergy = 0;        // points when it breaks: the energy at the end of level generation
  int energyStoredValue = 0;  // the energy last given by an energy pass
  int energyA = 0;
  int energyB = 0;
  bool useRandomEnergy = false;
  bool nearBrick = false;  // authored: the cell lies next to the danger ring
  BricksBlock brickProperties;

  Sprite fullItem;
  float fullItemSize = 0.75f;
  Sprite powerATexture;
  Sprite powerBTexture;
  Sprite dangerItem;
  Color dangerItemColor{0.8f, 0.1f, 0.1f, 1};
  float dangerItemSize = 0.75f;

  SpriteRenderer* brickRenderer = nullptr;  // found at creation
  WorldText* numberB = nullptr;             // the "Number" child
  Prefab numberObject;                      // template of the number child (authoring)
  CloseItemChanger* coli = nullptr;

  // Layer names the types use; defined by EnsureLayers (8 "Full", 9 "Empty").
  static constexpr const char* fullLayer = "Full";
  static constexpr const char* emptyLayer = "Empty";
  static void EnsureLayers();

  // Applies the current brickType: sprite, scale, layer, collider, number, hasSomething, isDanger.
  void ChooseBrickType();
  void SetEmpty();
  void SetAsDanger();
  // Energy below 2: number hidden; otherwise shown with the energy in decimal.
  void SetText();
  // Lowers the energy by `value`; false (after the power-up ran) when the brick is at 0 or below,
  // true while it stands (a bright brick darkens a little on each surviving hit).
  bool ReduceBrick(int value);
  // The power-up of a breaking brick: explosion (type 2) or gravity (type 1); nothing otherwise.
  void PowerUpProcess();
  // Lowers by `strenght` the energy of every full cell whose collider overlaps the circle of `radius`
  // around this cell (this one included); numbers are not refreshed, nothing is cleared.
  void ExplodeReduceEnergy(int strenght, float radius);
  // Runs Detection on every cell holding something whose collider overlaps the circle.
  void ExplodeEmptyDetect(float radius);
  // Refreshes the number; a cell at 0 or below scores, runs its power-up and is emptied.
  void Detection();
  // Moves the brick of `grido` into this cell, or ends the game when this is a danger cell.
  void BrickAdapt(GridObject* grido);
  void BrickSetLayer(const std::string& l);
  void EnableCollider(bool value);
  // Takes powerUpValue, isFull, dangerFinish and health from brickProperties, unless the cell
  // already holds something (the first template applied wins).
  void InputValuesFromBrickProperties();
  void OutputToBrickProperties();
  // Draws the energy (when holding something), then applies the type.
  void BlockGeneration();
  void BlockGenSingle();
  void CleanChilds();
  void AddChilds();

  PolygonCollider2D* Collider() const { return collider; }
  Color CurrentColor() const;
  void SetColor(Color c);

protected:
  void Awake() override;

private:
  void DrawEnergy();
  REF* Table();
  PolygonCollider2D* collider = nullptr;
  Ref<REF> reference;
  float numberSize = 0;  // the energy text's full size, taken from the text when first shown
};

}  // namespace inward
