#pragma once
// BoardBuilder: the play field's own piece of the game scene: the decorative background grid (tagged
// "HEXAGON_BG") with its veil, the board with its cells and links, the walls, the warning sign and
// the level generator with the content's tables and blocks. The game scene builder calls these in
// this order (creation order is hierarchy order) and wires the generator to the rest.
#include <vector>

#include "field/BoardContent.h"

namespace inward {

class BricksGenerator;
class GameObject;
class HexaGrid;
class Scene;
class SpriteRenderer;

class BoardBuilder {
public:
  struct Walls {
    std::vector<SpriteRenderer*> outerWalls;
    SpriteRenderer* warning = nullptr;  // the warning sign, inactive
  };

  // The cell template of the content (sprite, collider, neighbour component, number child).
  static void BuildCell(GameObject& root, const BoardContent& content);
  static HexaGrid* BuildBackground(Scene& scene, GameObject* parent, const BoardContent& content);
  // Cells get their links from the content (the casts' raw entries, compacted); a board that does
  // not match the content is logged. The content must outlive the board (its template refers to it).
  static HexaGrid* BuildBoard(Scene& scene, GameObject* parent, const BoardContent& content);
  static Walls BuildWalls(Scene& scene, GameObject* parent, const BoardContent& content);
  // The generator over `board` with the content's tables; the caller sets its reference table.
  static BricksGenerator* BuildGenerator(Scene& scene, GameObject* parent, const BoardContent& content,
                                         HexaGrid* board, const Walls& walls);
};

}  // namespace inward
