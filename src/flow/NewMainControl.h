#pragma once
// NewMainControl: the game scene's controller (slot 0). When the scene starts it loads the world
// state from the stores in a fixed order, fits the camera, shows the menu (with the slow-motion
// start) or starts a game at once, loads the options and binds the mode panels' buttons. It then
// switches between menu and game: a start button hands the starting block to the generator and
// runs the black-screen transition into the first block; the scores buttons open the high-score
// panel. Every frame the back key (Escape) clicks the first active back button of `goBack`.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class ButtonInvoke;
class Camera;
class GameOverPanel;
class HighScoresRole;
class ModePanelRole;
class REF;

class NewMainControl : public Component {
public:
  bool startInMenu = true;
  bool startInHighScores = false;
  bool startInGameOver = false;
  bool ignoreSlowStart = false;
  bool currentMode = true;  // true Time, false Hits; copied to WS.crrentMode
  Ref<Component> modeTime, modeHits;  // the mode panels (ModePanelRole)
  std::vector<Ref<GameObject>> showMenu;
  std::vector<Ref<GameObject>> showGame;
  Ref<Component> showHighScores;  // the high-score panel (HighScoresRole); may be empty
  Ref<GameOverPanel> showGameOver;
  Ref<REF> references;
  Ref<ButtonInvoke> goBack;
  Ref<Camera> cam;

  void ShowTheMenu(bool value);
  void ShowTheGame(bool value);
  void LoadGameTime();
  void LoadGameHits();
  void ShowHighScoreTimes();
  void ShowHighScoreHits();
  void HighScoresExit();
  // Time scale 1, the start sound, then the black-screen transition.
  void LoadingStart();
  void InitiateBlackScreen();
  // Orthographic size 5.55, larger for screens taller than 0.58 (width / height).
  void FixCameraSize();
  static float CameraSizeFor(float aspect);
  // Starts GetRequest(prefix, name, score) on this controller: the GET of prefix + name + "/" +
  // score, its outcome logged (the URL with the board's private code masked). The high-score panel
  // sends its uploads here so that they finish after the panel closes; `name` is one escaped path
  // segment.
  void UploadScoreInitiation(const std::string& prefix, const std::string& name, int score);

  // The world state from the stores, in the start-up order (steps 1 and 3 to 10); every fetch keeps
  // the record the store returns. Public for the tools that play without the scene.
  static void LoadWorldState();
  bool InTransition() const { return transitionRunning; }

  // The player asked to quit (window close, Alt+F4, the menu's quit): the turn in flight is
  // closed, a game that scored is recorded as game over records it (a running game over gives
  // what it had left), and the stores that were read are written whole. Runs once.
  void SaveAtQuit();

protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override { SaveAtQuit(); }

private:
  ModePanelRole* Panel(const Ref<Component>& panel) const;
  HighScoresRole* HighScores() const;
  void OpenHighScores(bool timeMode);
  void StartGame(bool timeMode);
  Routine BlackScreen();
  Routine SlowStart();
  Routine GetRequest(std::string prefix, std::string name, int score);
  static void LoadTurnCounter();
  static void LoadStores();
  bool transitionRunning = false;
  float fittedAspect = -1;
  bool gamePlayed = false;  // a game ran since the menu last showed
  bool savedAtQuit = false;
};

}  // namespace inward
