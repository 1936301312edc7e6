#pragma once
// PlaySession: watches the games played in the game scene and, with `autoplay`, plays them as a
// player would: it presses a mode's START button on the menu, taps the launcher's centre once the
// board is ready (which switches automatic shooting on, so the game plays its own turns), presses
// CONTINUE on the level-cleared panel and the exit button of game over, and starts the next game.
// `games` > 0 ends the run after that many games. With a `report` it writes one entry per turn and
// one per game (what the ball set counted, the end, the top three after) and a summary.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotAim.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace inward {

class BricksGenerator;
class GameClearedScript;
class GameOverPanel;
class HexaGrid;
class NewBulletsController;
class NewCenterThrow;
class NewMainControl;
class NewModeComp;
class OptionsControl;

struct TurnRecord {
  bool timeMode = true;
  bool classic = false;
  int block = 0;
  bool gravity = false;     // the turn's balls fly bent
  double startSeconds = 0;  // real seconds since the start when the turn began
  long long launched = 0, contacts = 0, broken = 0, score = 0, wedgedSteps = 0, ballSteps = 0, caught = 0;
  int stuckRemovals = 0;
  float maxDistance = 0;
  long long fixedSteps = 0;
  std::string ended;  // "cleared" (board emptied), "inward" (bricks stepped in), "game over"
  double aimMs = -1;  // what choosing the aim cost (the aiming bot), -1 when nothing was chosen
  int predictedBroken = -1, predictedNearLeft = -1;  // what the chosen flight did on the copy
  int parts = 0;  // the stream's parts (the aiming bot)
};

struct GameRecord {
  bool timeMode = true;
  bool classic = false;
  int startBlock = 1;
  int blocks = 0;  // the block reached
  int score = 0;
  int turns = 0;
  long long broken = 0, launched = 0;
  std::string ended;   // "danger" (a brick reached the ring), "quit", or "running" when the run ended
  int topThree[3] = {0, 0, 0};  // the mode's table after the game
  double gameSeconds = 0;       // scaled game time from the first board to game over
  double realSeconds = 0;       // real (frame) time of the same span
  std::string bot;              // the policy that played it: "aim" or "auto"
};

// What the run walked through, across scenes (static: the scenes come and go, the run stays):
// the indices of the scenes entered, in order, and the names of the panels passed through, in
// order (a panel shown twice in a row counts once); `sections` are further members of the report
// that other parts of the run fill in (the developer shortcuts).
struct PlayRecord {
  static inline std::vector<int> scenes;
  static inline std::vector<std::string> panels;
  static inline nlohmann::ordered_json sections = nlohmann::ordered_json::object();
  static void EnterScene(int index) { scenes.push_back(index); }
  static void Panel(const std::string& name) {
    if (panels.empty() || panels.back() != name) panels.push_back(name);
  }
  static void Reset() {
    scenes.clear();
    panels.clear();
    sections = nlohmann::ordered_json::object();
  }
};

// The bot outside the game scene, on an object kept across scene loads: in the tutorial it taps one
// of the stage's bricks whenever no ball is in flight, and presses SKIP (a button named "...Skip..."
// or captioned "SKIP") only if the tutorial has not ended by `skipAfterSeconds`. Made by the loading
// scene's builder for --autoplay, once a run.
class PlayWalker : public Component {
public:
  double skipAfterSeconds = 300;  // the tutorial is played; SKIP only if it has not ended by then
  // False: the walker watches but never taps (a replay feeds the taps it recorded instead).
  bool acting = true;

protected:
  void Awake() override;
  void Update() override;

private:
  int sceneIndex = -1;
  double sceneEnteredAt = 0;
  bool skipped = false;
  std::uint64_t lastTap = 0;
};

class PlaySession : public Component {
public:
  Ref<NewMainControl> controller;
  Ref<BricksGenerator> generator;
  Ref<GameOverPanel> gameOver;
  Ref<GameClearedScript> cleared;
  Ref<NewCenterThrow> launcher;
  Ref<NewBulletsController> balls;
  Ref<HexaGrid> grid;
  Ref<Button> timeStart, hitsStart;  // the menu's START buttons
  Ref<Button> continueButton;        // the level-cleared panel's
  Ref<Button> gameOverExit;          // game over's way back to the menu
  Ref<Button> highScoresExit;        // the high-score panel's (a placed game over opens the panel)
  double highScoresDwell = 2;        // game seconds the bot leaves that panel open
  bool autoplay = false;
  // Which START the bot presses: 0 Time, 1 Hits, 2 alternating (Time first).
  int modeChoice = 2;
  int games = 0;  // > 0: quit after that many games
  // How the bot shoots: false taps the launcher's centre (automatic shooting); true aims every turn
  // itself (BotAim) and presses there, as a player would.
  bool aimBot = false;
  BotAim aim;
  std::string reportPath;  // empty: no report

  // Every turn of the run when a report is written, else the latest keptTurnsWithoutReport.
  static constexpr std::size_t keptTurnsWithoutReport = 2048;
  const std::vector<TurnRecord>& Turns() const { return turns; }
  const std::vector<GameRecord>& Games() const { return gameRecords; }
  // Writes the report now (also done when the session ends). False when it could not be written.
  bool WriteReport() const;
  // Both modes' statistics as the stores hold them now (games played, totals, top three, furthest
  // blocks) and the ball upgrade.
  static nlohmann::ordered_json Statistics();

protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

private:
  bool Press(Button* button);
  // One step of the bot's walk through the options (false: nothing to do).
  bool WalkOptions();
  void TapCentre();
  // Chooses the turn's aim on a private copy of the play and presses there.
  void AimAndPress();
  void BeginGame();
  void EndGame(const char* how);
  void BeginTurn();
  void EndTurn(const char* how);
  bool InGame() const;

  std::vector<TurnRecord> turns;
  std::vector<GameRecord> gameRecords;
  Ref<NewModeComp> timePanel, hitsPanel;  // found at Start
  int modeKeyPresses = 0;
  int optionsStep = 0;  // the options walk: 0 not begun, -1 done or absent
  // The options panel once found: the open-panel check runs every frame, and a scene-wide search
  // for it cost more than the rest of a headless frame.
  Ref<OptionsControl> optionsPanel;
  nlohmann::ordered_json optionsLog = nlohmann::ordered_json::array();
  bool blockChosen = false;
  bool inTurn = false;
  bool wasLatched = false;
  bool playing = false;        // between the first board and game over
  bool gameOverSeen = false;   // the current game's game over has been recorded
  long long fixedSteps = 0;
  long long turnStartStep = 0;
  int stuckAtStart = 0;
  int gamesEnded = 0;
  double gameStartTime = 0, gameStartReal = 0;
  long long brokenInGame = 0, launchedInGame = 0;
  std::uint64_t actionFrame = 0;
  double scoresOpenedAt = -1;  // game time the high-score panel opened; -1: closed
  std::string statisticsAtStart;
  BotAim::Choice pendingAim;  // the choice for the turn about to start (ms < 0: none)
  // A stream in parts: the pointer is held from the press, dragged to each later part as its first
  // ball is due, and let go when the turn's launching is over.
  bool holding = false;
  std::size_t nextPart = 0;
  std::vector<BotAim::Part> dragParts;
  // One frame of the held pointer's walk (every frame, whatever else the bot does).
  void Drag();
};

}  // namespace inward
