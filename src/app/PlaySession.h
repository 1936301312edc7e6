#pragma once
// PlaySession: plays games in the game scene for `inward --play` (a developer shortcut straight into
// a game, and the way to play until the menu stands in front of it). It starts a game in the chosen
// mode, variant and block and, after game over, the next one. With `autoplay` it taps the launcher's
// centre once the board is ready, which switches automatic shooting on: the game then plays itself.
//
// With a `report` it also writes one entry per turn (what the ball set counted) and a summary.
#include <cstdint>
#include <string>
#include <vector>

#include "app/scenes/GameSceneBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class BricksGenerator;
class GameOverPanel;
class HexaGrid;
class NewBulletsController;
class NewCenterThrow;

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
};

class PlaySession : public Component {
public:
  Ref<BricksGenerator> generator;
  Ref<GameOverPanel> gameOver;
  Ref<NewCenterThrow> launcher;
  Ref<NewBulletsController> balls;
  Ref<HexaGrid> grid;
  bool timeMode = true;
  bool classic = false;
  int startBlock = 1;
  bool autoplay = false;
  float restartSeconds = 2.5f;
  std::string reportPath;  // empty: no report

  // A session object in `scene` that plays on `field`'s components.
  static PlaySession* AddTo(Scene& scene, const FieldScene& field);

  const std::vector<TurnRecord>& Turns() const { return turns; }
  int GamesStarted() const { return games; }
  // Writes the report now (also done when the session ends). False when it could not be written.
  bool WriteReport() const;

protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

private:
  // The world state from the stores, in the order the game controller will load it; every fetch
  // keeps the record the store returns, defaults travel in new records.
  static void LoadWorldState();
  Routine Play();
  void BeginTurn();
  void EndTurn(const char* how);
  void TapCentre();

  std::vector<TurnRecord> turns;
  bool inTurn = false;
  bool wasShooting = false;
  bool wasLatched = false;
  long long fixedSteps = 0;
  long long turnStartStep = 0;
  int stuckAtStart = 0;
  int games = 0;
  std::uint64_t tapFrame = 0;
};

}  // namespace inward
