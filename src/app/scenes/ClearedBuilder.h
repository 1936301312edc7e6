#pragma once
// ClearedBuilder: the level-cleared panel of the game scene: a full-screen canvas (inactive until a
// milestone opens it) with the seven lines of GameClearedScript, the decorative shape behind the
// block line, the statistics as label-over-number cards and a big CONTINUE button at the bottom.
// The title and mode hold the top edge, the button the bottom edge and the shape with the cards
// the centre, so the panel reads the same from 9:16 to 9:21.
//
//   ClearedBuilder::Pieces cleared = ClearedBuilder::Build(scene, field.root, hud, ClearedBuilder::LoadShippedLooks());
//
// The generator finds the panel by kind (inactive objects included) at every level advance, so
// nothing else needs wiring. The eight looks come from assets/flow/cleared.json.
#include <string>
#include <vector>

#include "field/ClearedProperties.h"

namespace inward {

class Button;
class Canvas;
class GameClearedScript;
class GameObject;
class Scene;
class UiImage;

class ClearedBuilder {
public:
  struct Pieces {
    GameClearedScript* panel = nullptr;  // on the canvas object, which is inactive
    Canvas* canvas = nullptr;
    Button* continueButton = nullptr;    // object "ClearedContinue"
  };

  // `hide`: the objects hidden while the panel shows (entry 3 stays hidden after it closes), in
  // the panel's order; `looks`: one per milestone (eight).
  static Pieces Build(Scene& scene, GameObject* parent, std::vector<GameObject*> hide, std::vector<ClearedProperties> looks);

  // The looks of a look file, in milestone order. A file that cannot be read, a look that is not
  // sound or a count other than eight is logged ("CLEARED LOOKS: path: where: reason") and filled
  // with a plain look, so the panel always has its eight; `problems` gets the messages.
  static std::vector<ClearedProperties> LoadLooks(const std::string& path, std::vector<std::string>* problems = nullptr);
  // assets/flow/cleared.json.
  static std::vector<ClearedProperties> LoadShippedLooks();
};

}  // namespace inward
