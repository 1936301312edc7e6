#pragma once
// HexaGrid: the board. A fixed set of cells (GridObject) in staggered rows, built once (Activate) and
// reused unchanged for every level; levels only change what each cell holds.
//
// Cell index: the position of a cell among the GridObjects below the grid, inactive ones included,
// in hierarchy order. Cells are the grid's only children and are made row by row, so this is the
// creation order (row 0 first, each row from its leftmost cell) and the cell's name is its index in
// three digits ("000", "001", ...). Every whole-board template is indexed by it.
//
// `allBricks` is the one cache: queries that do not refresh use the list of the last refresh, and
// every operation that starts a level, empties the board or applies a template refreshes first.
// Cells live as long as the grid (Clean destroys them; refresh afterwards).
//
// Layout: row r holds gridAmmountX cells from the grid's position, or gridAmmountX - 1 shifted by half
// a cell when it is a short row (r + (other ? 1 : 0) odd); rows go up by distanceY / 100, cells right
// by distanceX / 100.
#include <vector>

#include "field/BricksBlock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace inward {

class GridObject;

class HexaGrid : public Component {
public:
  Prefab instance;           // the cell template
  float scale = 1;           // local scale of every new cell
  float distanceX = 100;     // hundredths of a unit between cells of a row
  float distanceY = 100;     // hundredths of a unit between rows
  int gridAmmountX = 12;     // sic
  int gridAmmountY = 6;      // sic
  bool other = false;        // row 0 is a short row
  bool isBackGround = false; // decoration only: takes no part in play
  bool realTimeDraw = false; // authoring redraw switch, cleared when play starts
  std::vector<GridObject*> allBricks;

  void RefreshAllBricks();
  // Full cells (hasSomething and not isDanger) of allBricks.
  int CountTotalBricks() const;
  // Sum of energy over the cells of allBricks whose hasSomething is set.
  int CountTotalEnergy() const;
  static bool DetectFullBrick(const GridObject* cell);
  std::vector<GridObject*> GiveBricksThatHaveSomething() const;
  std::vector<Transform*> GiveBricksThatHaveSomethingTransform() const;
  // Refreshes, then a full cell by the toolkit's quartered draw; null when no cell is full.
  GridObject* GetRandomBrick();
  void SetAllBricksEmpty();
  // frameWait false: every full cell is emptied at once. True: after 1.3 s, one full cell every two
  // fixed steps, in cell-index order.
  Routine SetAllBricksEmptyAnimation(bool frameWait);
  // Cell i takes entry i for every i (a cell holding something keeps its values).
  void GenDanger(const std::vector<BricksBlock>& danger);
  // From the last entry down to entry 1, every entry with isFull is taken by its cell; entry 0 never.
  void GenBlocksInstant(const std::vector<BricksBlock>& source);
  // GenBlocksInstant over allBricks as it stands, without the refresh: for a caller that refreshed
  // after the last cell was added or removed (level generation lays every block of an attempt on the
  // board it has just emptied; a refresh walks every component below the grid).
  void GenBlocksInstantCached(const std::vector<BricksBlock>& source);
  // Frame-by-frame form of GenBlocksInstant (every entry, full or not); play does not use it.
  Routine GenBlocks(std::vector<BricksBlock> value);
  void ScoreEnergyUpdate();
  void EnergyGridConfigSingle();
  void EnergyGridConfigEndless(int a, int b);
  void HideAll();
  void ShowAll(bool show);
  // Builds the cells (see Layout above), each a copy of `instance` at the template's own rotation.
  // Needs `instance`.
  void Activate();
  // Destroys every child now, then Activate.
  void Clean();
  // Links every cell to its inward neighbours with line casts toward the origin, over two steps
  // (cells active at scale 0.818 for the casts; emptied, scale 0.75 and inactive afterwards).
  Routine SettingNeighbors();

  // A template longer than the board is an authoring fault: logged once per call, the rest ignored.
  static constexpr const char* tooLongMessage = "TEMPLATE HAS MORE RECORDS THAN THE BOARD HAS CELLS";

protected:
  void Start() override;
};

}  // namespace inward
