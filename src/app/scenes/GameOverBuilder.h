#pragma once
// GameOverBuilder: the game-over panel of the game scene: a full-screen canvas (inactive until a game
// ends) with the caption, the place line, the big score, the ball-upgrade bar with its "+" line, the
// list of colours unlocked, the skip area and the exit button, in UiStyle. The middle group is
// anchored to the centre and the exit button to the bottom edge, so the panel holds from 9:16 to
// 9:21. The count-up's thresholds and durations are authored (assets/flow/game_over.json).
//
// Also the menu controller's ball-upgrade part (NewMenuControl with the authored upgrade table),
// which game over reaches through slot 1 until the menu builder brings the whole controller.
//
//   GameOverBuilder::Pieces over = GameOverBuilder::Build(scene, root);
//   over.panel->reference = references;
//   references->Set(REF::menuControl, GameOverBuilder::BuildMenuControl(scene, root));
#include <array>
#include <string>

namespace inward {

class GameObject;
class GameOverPanel;
class NewMenuControl;
class Scene;

class GameOverBuilder {
public:
  struct Content {
    std::array<int, 12> waitingList{50, 100, 200, 350, 500, 750, 1000, 1500, 2500, 4000, 6000, 10000};
    std::array<float, 13> waitingDuration{0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.7f, 2.0f, 2.3f, 2.7f, 3.1f, 3.4f, 3.7f, 4.0f};
    std::array<std::string, 2> changingMixers{"Effects", "Counting"};  // groups of the "Main" mixer

    // The file at `path`; a missing or refused file (or field) is logged and keeps these defaults.
    static Content Load(const std::string& path);
    static Content LoadShipped();  // assets/flow/game_over.json
  };

  struct Pieces {
    GameOverPanel* panel = nullptr;  // on the panel's root object (a root canvas), inactive
    GameObject* root = nullptr;
  };

  static Pieces Build(Scene& scene, GameObject* parent, const Content& content = Content::LoadShipped());
  // A NewMenuControl with the shipped upgrade table, under `parent`.
  static NewMenuControl* BuildMenuControl(Scene& scene, GameObject* parent);
};

}  // namespace inward
