#pragma once
// FieldScene: builds the play field of the game scene from the authored content: the scene reference
// table, the board with its cells and links, the level generator with its tables and blocks, the walls,
// the warning sign, the decorative background grid (tagged "HEXAGON_BG"), and the pieces of the ball
// set, launcher, borders, heads-up display and game-over panel that the field talks to.
//
//   BoardContent content = BoardContent::LoadShipped();
//   FieldScene field = FieldScene::Build(engine.ActiveScene(), content);
//   field.generator->RestartStoredBlocks();
//   field.generator->InputBlock();   // the first board is ready after the next frame
//
// The objects belong to the scene. Build wires the table's slots 2, 3, 5, 6, 7 and 9; the other slots
// belong to parts not built here. Cells get their links from the content (the casts' raw entries,
// compacted); HexaGrid::SettingNeighbors redoes them with the engine's line casts.
#include "field/BoardContent.h"
#include "platform/core/Routine.h"

namespace inward {

class BricksGenerator;
class Corners;
class GameOverPanel;
class GameObject;
class HexaGrid;
class NewBulletsController;
class NewCenterThrow;
class NewestBorderSystem;
class REF;
class Scene;
class SpriteRenderer;

struct FieldScene {
  REF* reference = nullptr;
  HexaGrid* grid = nullptr;
  HexaGrid* background = nullptr;
  BricksGenerator* generator = nullptr;
  NewBulletsController* balls = nullptr;
  NewCenterThrow* launcher = nullptr;
  NewestBorderSystem* borders = nullptr;
  Corners* hud = nullptr;
  GameOverPanel* gameOver = nullptr;
  GameObject* root = nullptr;

  // Builds into `scene`. Content that failed to load still builds what it holds (an empty board when
  // it holds no cells); callers check content.valid first.
  static FieldScene Build(Scene& scene, const BoardContent& content);
  // A camera framing the board (for tools and pictures; the game scene brings its own).
  static GameObject* AddCamera(Scene& scene, const BoardContent& content);
  // The cell template of the content (sprite, collider, neighbour component, number child).
  static void BuildCell(GameObject& root, const BoardContent& content);
};

}  // namespace inward
