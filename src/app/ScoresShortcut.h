#pragma once
// ScoresShortcut: the developer shortcut `inward --scores time|hits [--upload]`. In the game scene
// it waits until the start-up's first sign-in has had its time (the player signed in, or the
// sign-in routine's length of game time gone; no wait when the scene has no sign-in), then presses
// that mode's scores button on the menu, as a player would. From then on it notes every text the
// high-score panel shows (status, title, each row) with the game and real time it appeared, for
// the run's report (PlayRecord::sections["highScores"]) and the log.
//
//   ScoresShortcut::StoreUploadOption(true);   // with --upload, before the scene starts
//   ScoresShortcut::Add(scene, game, true);
#include <chrono>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class Button;
class HighScoresPanel;
class Scene;
struct GameScene;

class ScoresShortcut : public Component {
public:
  bool timeMode = true;
  // Game seconds the start-up's sign-in may take: its waits (1 + 1 + 3 s) and some frames.
  double signInWait = 5.5;
  Ref<Button> scoresButton;
  Ref<HighScoresPanel> panel;

  // The mode's upload option switched on and stored (the options read it when the scene starts).
  static void StoreUploadOption(bool timeMode);
  // The shortcut on an object of its own in the built game scene.
  static ScoresShortcut* Add(Scene& scene, const GameScene& game, bool timeMode);
  bool Pressed() const { return pressed; }

protected:
  void Start() override;
  void LateUpdate() override;

private:
  Routine Run();
  void Note(const std::string& what, const std::string& text);
  bool pressed = false;
  double pressedAt = 0;
  std::chrono::steady_clock::time_point pressedReal;
  std::map<std::string, std::string> shown;
};

}  // namespace inward
