#pragma once
// HighScoresBuilder: the high-score panel of the game scene on a canvas of its own (inactive until
// a mode panel's scores button opens it): a dark full-screen background in the mode's material,
// the title, the three local rows, the status line and ten online rows, and the MENU button at
// the bottom edge.
//
//   HighScoresBuilder::Pieces scores = HighScoresBuilder::Build(scene, nullptr);
//   controller->showHighScores = scores.panel;     // the controller binds the exit button
//   scores.panel->controller = controller;
//
// The title, rows and status sit in one holder scaled by `unit` canvas units per panel unit, so
// the panel's own positions ((0, 85) for the title over the local rows, (0, 195.9) over the
// board) and font sizes (10 and 13 for the status) stand as they are; the holder is centred, and
// the exit button holds the bottom edge, so the panel reads alike from 9:16 to 9:21.
namespace inward {

class Button;
class GameObject;
class HighScoresPanel;
class Scene;

class HighScoresBuilder {
public:
  // Over the menu (20), under the options (25) and the game's panels.
  static constexpr int canvasOrder = 22;
  static constexpr float unit = 4;  // canvas units per panel unit
  static constexpr int onlineRows = 10;

  struct Pieces {
    HighScoresPanel* panel = nullptr;  // on `root`
    GameObject* root = nullptr;        // the canvas, inactive
    Button* exitButton = nullptr;      // "HighScoresExit"
  };

  static Pieces Build(Scene& scene, GameObject* parent);
};

}  // namespace inward
