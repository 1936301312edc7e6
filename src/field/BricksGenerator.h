#pragma once
// BricksGenerator: the play field's level cycle.
//
//   Game start      RestartStoredBlocks(); InputBlock()      (skipLevels = the chosen start block first)
//   Board cleared   InputBlock() -> FinishGeneration() -> ThisGeneration routine builds the board
//   Turn left bricks SuperSingleProcess routine: every brick one cell inward, nearest first, one per
//                   frame; a brick reaching a danger cell starts game over (which sets stopProcess)
//
// A level is the 0-based currentLevel; a block is WS::currentBlock (currentLevel + 1). The Time mode is
// WS::crrentMode true. The generator reaches the HUD (slot 2), the ball set (3), the launcher (5) and
// the borders (9) through `reference` and their roles (src/game), and the board through `output`. Both,
// the walls, the warning sign and the bricks of an inward step are held as Ref: a routine checks them
// after every wait and ends, logged, when the board is gone.
//
// Bounds. Authored data that breaks the rules generation relies on would loop for ever; each loop is
// bounded and, past its bound, the level is kept as it stands and the reason is logged:
//   maxAttempts      attempts to land in maxBricks (the shipped pool lands about 9 in 10)
//   maxSectorDraws   draws of one attempt's sector loop (the shipped pool needs 25, 90 at the 99th
//                    percentile)
//   rebuilds         a board the balance emptied is built again, up to maxRebuilds times
//   balance passes   16 x (|T - starting sum| + cells) + 1000: a pass moves the sum by one, or wastes
//                    itself on a cell emptied on the way (a few per level)
#include <functional>
#include <string>
#include <vector>

#include "field/BlockPositionSheet.h"
#include "field/SingleBlock.h"
#include "game/IntVectors.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace inward {

class HexaGrid;
class GridObject;
class REF;
class SpriteRenderer;

class BricksGenerator : public Component {
public:
  Ref<REF> reference;
  Ref<HexaGrid> output;
  BlocksList source;
  BlocksList sourceHidden;
  BlocksList sourceEmpty;
  SingleBlock dangerDefault;
  int unlockedBlocks = 5;
  Vector2Int maxBricks{75, 110};
  // Authored brick ranges per level of each mode (the last entry holds for later levels); when a mode's
  // list is not empty, ThisGeneration sets maxBricks from it before the attempts. Empty: maxBricks as is.
  std::vector<Vector2Int> maxBricksTime;
  std::vector<Vector2Int> maxBricksHits;
  std::vector<Vector3Int> energyLevel;  // x target; y, z multiplier range past the table's end
  std::vector<Color> colorLevel;
  std::vector<Vector3Int> energyLevelHits;
  std::vector<Color> colorLevelHits;
  float addingIntensityColor = 0.1f;
  std::vector<Ref<SpriteRenderer>> outerWalls;
  Ref<SpriteRenderer> wait;  // the warning sign
  int skipLevels = 1;
  int currentLevel = -1;
  float storingMaxEnergy = 0;
  int storingMaxMultiply = 1;
  bool stopProcess = false;
  bool showClearPanel = false;
  BlockPositionSheet generationPosition;
  int emptyGenerated = 0;
  std::vector<SingleBlock> blocksThisRun;
  std::vector<int> storedRanThisRun;
  std::vector<int> storedRanThisRunStored;
  std::vector<Ref<Transform>> bricksStored;

  void RestartStoredBlocks();
  // Advances skipLevels levels (balls, speed, strength, records), then builds the next board (now, or
  // when the level-cleared panel is continued). Returns the new currentLevel.
  int InputBlock();
  void FinishGeneration();
  Routine ThisGeneration();
  void GenerationOfBlocks();
  void PlaceBlock(int random);
  void InputDanger();
  // A brick whose cell is gone by its turn is skipped. When the board is gone the step ends there,
  // logged: the pause button is shown again and no next turn is made ready.
  Routine SuperSingleProcess();
  // Position of the full cell nearest the origin (ties: the earlier cell index); the origin when the
  // board has no full cell.
  Vector3 ReceiveNearestBrick();
  // The transform of the list nearest the origin (ties: the earlier one); null for an empty list.
  static Transform* ReceiveNearest(const std::vector<Transform*>& list);

  // Our figures of the last ThisGeneration, for tools and tests.
  struct Report {
    int level = -1;
    float target = 0;
    int cells = 0;          // full cells when the energies were set
    int bricks = 0;         // full cells at the end
    int energy = 0;         // energy sum at the end
    int attempts = 0;
    int sectorDraws = 0;    // all attempts together
    int balancePasses = 0;
    int rebuilds = 0;       // builds made again because the balance emptied the board
    bool bounded = false;   // some loop stopped at its bound
    double ms = 0;          // wall time of the routine's own work (its two parts around the frame end)
  };
  Report lastReport;
  std::function<void()> onGenerated;  // runs when a ThisGeneration has finished (tools)

  static constexpr int maxAttempts = 200;
  static constexpr int maxSectorDraws = 20000;
  static constexpr int maxRebuilds = 50;

  // The base colour of a level: index = level (level <= table length) or level - 8, stepped back by
  // eight while it is past the table (long games cycle the last eight colours).
  static Color LevelColor(const std::vector<Color>& table, int level, std::size_t tableLength);
  // p of the energy formula: "1." followed by e written with at least two digits (7 -> 1.07).
  static float EnergyWeight(int e);

  static constexpr const char* attemptsMessage = "LEVEL GENERATION: NO BOARD IN THE BRICK RANGE AFTER ";
  static constexpr const char* sectorsMessage = "LEVEL GENERATION: SECTORS LEFT OPEN AFTER ";
  static constexpr const char* balanceMessage = "LEVEL GENERATION: ENERGY BALANCE STOPPED AFTER ";
  static constexpr const char* emptiedMessage = "LEVEL GENERATION: THE BALANCE EMPTIED THE BOARD, BUILDING IT AGAIN (LEVEL ";

protected:
  void Awake() override;

private:
  bool TimeMode() const;
  void RaiseRecord(int level0);
  // ThisGeneration in pieces: the brick range of this level, the attempts until the board lands in
  // it (steps 2), and the energies, balance and floor of one (steps 5 to 11).
  void ApplyBrickRange();
  void RunAttempts(Report& report);
  void GiveEnergies(Report& report);
  int sectorDrawsThisLevel = 0;
};

}  // namespace inward
