#pragma once
// BoardContent: the authored board and levels of assets/board/ (made by tools/make_board_content.py):
// the grid's layout values and every cell (position, the three raw neighbour entries, hex distance
// from the centre, sector, nearBrick), the danger template, walls, warning sign, borders and the
// decorative background, and the level data (maxBricks, the tables, the three block lists).
//
// Files are outside input: Load checks every value it reads, logs what is wrong ("BOARD CONTENT: ..."
// with the file and the place) and returns content whose `valid` is false. Validate checks the
// conditions level generation relies on and returns one line per fault.
#include <array>
#include <string>
#include <vector>

#include "field/SingleBlock.h"
#include "game/IntVectors.h"
#include "platform/math/Math.h"

namespace inward {

struct BoardCell {
  std::string name;
  Vector2 position;
  int row = 0;
  std::array<int, 3> links{-1, -1, -1};  // raw entries of casts A, B, C; -1 where a cast meets nothing
  int hex = 0;                            // hex distance from the centre cell
  int sector = -1;                        // 0..7 in BlockPositionSheet's order; -1 at and inside the ring
  bool nearBrick = false;
};

struct BoardRect {
  std::string name;
  Vector2 center;
  Vector2 size;
};

struct BoardContent {
  bool valid = false;

  // Grid.
  Vector3 position{};
  float distanceX = 0, distanceY = 0;
  int gridAmmountX = 0, gridAmmountY = 0;
  bool other = false;
  float scale = 0.75f, linkScale = 0.818f, cellRadius = 0.3f;
  float fullItemSize = 0.75f, dangerItemSize = 0.75f;
  Color dangerItemColor{0.8f, 0.1f, 0.1f, 1};
  int ring = 2;
  std::vector<BoardCell> cells;
  SingleBlock dangerDefault;
  std::vector<BoardRect> outerWalls;
  float warningRadius = 1, warningWidth = 0.06f;
  std::vector<float> bordersPositionsY;
  Vector2 blockerSize{5, 0.1f};
  // Decorative background grid.
  float bgDistanceX = 100, bgDistanceY = 86.6f;
  int bgAmmountX = 8, bgAmmountY = 13;
  bool bgOther = false;
  Vector3 bgPosition{};
  float bgCellRadius = 0.5f, bgR = -0.25f, bgR2 = 0.25f;
  float cameraSize = 5, cameraAspect = 0.5625f;

  // Levels.
  Vector2Int maxBricks{75, 110};
  // Brick ranges per level of each mode ("maxBricksLevels": {"time": [[x, y], ...], "hits": ...}); the
  // last entry holds for later levels. The generator applies them to maxBricks; empty when not given.
  std::vector<Vector2Int> maxBricksTime, maxBricksHits;
  int unlockedBlocks = 5;
  float addingIntensityColor = 0.1f;
  std::vector<Vector3Int> energyLevel, energyLevelHits;
  std::vector<Color> colorLevel, colorLevelHits;
  BlocksList source, sourceHidden, sourceEmpty;

  // Reads `folder`/board.json and `folder`/levels.json.
  static BoardContent Load(const std::string& folder);
  // From assets/board of the shipped assets.
  static BoardContent LoadShipped();

  // The conditions generation needs: one record per cell in every template, plain bricks only in the
  // block lists (power bricks are the generator's), links to nearer neighbours and the ring reached
  // from every cell outside it, every partial sector cover completable by the pool, every target >= 1
  // (the classic cut at level 4 is floored at 1 by the generator), colour tables long enough, and some complete cover whose brick count lies
  // in maxBricks and in every range of maxBricksTime and maxBricksHits. Empty when all hold.
  std::vector<std::string> Validate() const;

  // Records of one block row text ("...", "b12", "g10", "x10", "DDD"); false (logged) on a bad token.
  static bool ParseRecord(const std::string& token, BricksBlock& out);
};

}  // namespace inward
