#include "app/PlaySession.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "flow/GameOverPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "flow/Corners.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"

namespace inward {

void PlaySession::LoadWorldState() {
  const auto named = [](std::string_view key, auto fill) {
    auto fresh = std::make_shared<Storing_File>();
    fill(*fresh);
    return Saving_StoringFile::GenerateAndLoad(fresh, key);
  };
  if (auto moves = named("strmv", [](Storing_File& f) { f.part.int_value = 10; })) WS::gameMoves = moves;
  Storing_FilePtr* tokens[] = {&WS::worldTokenA, &WS::worldTokenB, &WS::worldTokenC, &WS::worldTokenD,
                               &WS::worldTokenW, &WS::worldTokenX, &WS::worldTokenY, &WS::worldTokenZ};
  const char* keys[] = {"wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX", "wrldTknY", "wrldTknZ"};
  for (int i = 0; i < 8; ++i) {
    if (auto t = named(keys[i], [](Storing_File& f) { f.part.bool_value = false; })) {
      *tokens[i] = t;
      Saving_StoringFile::Saving(t);
    }
  }
  if (auto reduce = named("red_uce", [](Storing_File& f) { f.part.int_value = 0; })) {
    Corners::scoreReduceTotal = reduce;
    Saving_StoringFile::Saving(reduce);
  }
  WS::lckScore = Mzc::GenerateLock("0", LockPass::Of("lckScore"));
  const auto lock = [](MezclaPtr& field, std::string_view name) {
    if (MezclaPtr fresh = Mzc::GenerateLock("0", LockPass::Of(name))) {
      if (MezclaPtr stored = Mezcla_Storing::GenerateAndLoad(fresh)) field = stored;
    }
  };
  const auto reach = [&named](std::string_view key) {
    auto f = named(key, [](Storing_File& r) { r.part.int_value = 0; });
    return f ? f->part.int_value : 0;
  };
  lock(WS::m1HighScoreSt, "m1HighScoreSt");
  lock(WS::m1HighScoreNd, "m1HighScoreNd");
  lock(WS::m1HighScoreRd, "m1HighScoreRd");
  lock(WS::m2HighScoreSt, "m2HighScoreSt");
  lock(WS::m2HighScoreNd, "m2HighScoreNd");
  lock(WS::m2HighScoreRd, "m2HighScoreRd");
  lock(WS::totalMovesModeTime, "totalMovesModeTime");
  lock(WS::totalScoreModeTime, "totalScoreModeTime");
  lock(WS::gamesPlayedeModeTime, "gamesPlayedeModeTime");
  WS::reachBlockTime = reach("ReachBlocksTime");
  WS::reachBlockTimeClassic = reach("ReachClassicTime");
  lock(WS::totalMovesModeHits, "totalMovesModeHits");
  lock(WS::totalScoreModeHits, "totalScoreModeHits");
  lock(WS::gamesPlayedeModeHits, "gamesPlayedeModeHits");
  WS::reachBlockHits = reach("ReachBlocksHits");
  WS::reachBlockHitsClassic = reach("ReachClassicHits");
  lock(WS::currentPlusBalls, "currentPlusBalls");
  // The chosen colours come with the options; until a colour is chosen balls and launcher are white.
  if (WS::_BulletsColor.a == 0) WS::_BulletsColor = Color::White();
  if (WS::_ShooterColor.a == 0) WS::_ShooterColor = Color::White();
}

PlaySession* PlaySession::AddTo(Scene& scene, const FieldScene& field) {
  auto* session = scene.CreateObject("PlaySession")->AddComponent<PlaySession>();
  session->generator = field.generator;
  session->gameOver = field.gameOver;
  session->launcher = field.launcher;
  session->balls = field.balls;
  session->grid = field.grid;
  return session;
}

void PlaySession::Start() {
  if (!generator || !gameOver || !launcher || !balls || !grid) {
    Debug::LogError("PLAY SESSION: THE GAME SCENE LACKS A COMPONENT IT NEEDS; NO GAME STARTS");
    return;
  }
  LoadWorldState();
  launcher->onTurnStarted = [this] { BeginTurn(); };
  StartRoutine(Play());
}

void PlaySession::TapCentre() {
  const Camera* cam = Camera::Main();
  if (!cam) return;
  const Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
  Input::Current().QueueTap({s.x, s.y}, Time::FrameCount() + 1);
}

Routine PlaySession::Play() {
  co_await NextFrame();  // the board empties itself in its first frame
  const auto gone = [this] { return !generator || !gameOver || !launcher || !balls || !grid; };
  while (!gone()) {
    WS::crrentMode = timeMode;
    WS::classicMode = classic;
    gameOver->lockedGameOver = false;
    gameOver->gameObject->SetActive(false);
    launcher->SetEnabled(true);
    launcher->isShooting = false;
    launcher->workingPaused = true;
    balls->ResetBullets();
    generator->skipLevels = std::max(1, startBlock);
    generator->RestartStoredBlocks();
    generator->InputBlock();
    ++games;
    Debug::Log("PLAY: GAME " + std::to_string(games) + " IN THE " + (timeMode ? "TIME" : "HITS") + " MODE" +
               (classic ? " (CLASSIC)" : "") + " FROM BLOCK " + std::to_string(std::max(1, startBlock)));
    co_await WaitUntil([this, gone] { return gone() || gameOver->lockedGameOver; });
    if (gone()) break;
    if (inTurn) EndTurn("game over");
    co_await WaitSeconds(restartSeconds);
    // The board empties itself with an animation at game over; the next game waits for it.
    for (int i = 0; i < 600 && !gone() && grid->CountTotalBricks() > 0; ++i) co_await NextFrame();
  }
}

void PlaySession::Update() {
  // Automatic shooting switches off at every new block; the bot taps the centre again once the
  // launcher is ready, as a player would.
  if (!autoplay || !launcher || !grid || !gameOver || gameOver->lockedGameOver) return;
  const bool ready = launcher->IsActiveAndEnabled() && !launcher->shootingItself && !launcher->isShooting &&
                     launcher->workingPaused && !balls->lockCoroutine && grid->CountTotalBricks() > 0;
  if (ready && Time::FrameCount() > tapFrame + 2) {
    tapFrame = Time::FrameCount();
    TapCentre();
  }
}

void PlaySession::FixedUpdate() {
  ++fixedSteps;
  if (!launcher || !balls) return;
  const bool shooting = launcher->isShooting;
  // The ball set's latch closes the moment a turn ends; a board that emptied marks it cleared.
  const bool latched = balls->lockCoroutine;
  if (inTurn && latched && !wasLatched) EndTurn(balls->Stats().bricksBroken > 0 && grid && grid->CountTotalBricks() == 0 ? "cleared" : "inward");
  wasShooting = shooting;
  wasLatched = latched;
}

void PlaySession::BeginTurn() {
  if (inTurn) EndTurn("running");
  inTurn = true;
  balls->ResetStats();
  turnStartStep = fixedSteps;
  stuckAtStart = launcher->stuckRemovals;
  TurnRecord t;
  t.timeMode = WS::crrentMode;
  t.classic = WS::classicMode;
  t.block = WS::currentBlock;
  t.gravity = balls->gravityPower > 0;
  t.startSeconds = Time::RealtimeSinceStartup();
  turns.push_back(t);
}

void PlaySession::EndTurn(const char* how) {
  inTurn = false;
  if (turns.empty()) return;
  TurnRecord& t = turns.back();
  const NewBulletsController::Counters& c = balls->Stats();
  t.launched = c.launched;
  t.contacts = c.contacts;
  t.broken = c.bricksBroken;
  t.score = c.scoreGained;
  t.wedgedSteps = c.wedgedSteps;
  t.ballSteps = c.steps;
  t.caught = c.caught;
  t.maxDistance = c.maxDistance;
  t.stuckRemovals = launcher->stuckRemovals - stuckAtStart;
  t.fixedSteps = fixedSteps - turnStartStep;
  t.ended = how;
}

bool PlaySession::WriteReport() const {
  if (reportPath.empty()) return true;
  using nlohmann::ordered_json;
  ordered_json out;
  ordered_json list = ordered_json::array();
  long long launched = 0, contacts = 0, broken = 0, score = 0, wedged = 0, steps = 0, ballSteps = 0, caught = 0;
  int stuck = 0;
  float farthest = 0;
  for (const TurnRecord& t : turns) {
    list.push_back({{"mode", t.timeMode ? "time" : "hits"}, {"classic", t.classic}, {"block", t.block},
                    {"start", std::round(t.startSeconds * 100) / 100}, {"gravity", t.gravity},
                    {"balls", t.launched}, {"contacts", t.contacts}, {"broken", t.broken}, {"score", t.score},
                    {"wedgedSteps", t.wedgedSteps}, {"ballSteps", t.ballSteps}, {"caught", t.caught},
                    {"stuckRemovals", t.stuckRemovals},
                    {"maxDistance", std::round(t.maxDistance * 1000) / 1000}, {"fixedSteps", t.fixedSteps},
                    {"ended", t.ended.empty() ? "running" : t.ended}});
    launched += t.launched;
    contacts += t.contacts;
    broken += t.broken;
    score += t.score;
    wedged += t.wedgedSteps;
    ballSteps += t.ballSteps;
    caught += t.caught;
    steps += t.fixedSteps;
    stuck += t.stuckRemovals;
    farthest = std::max(farthest, t.maxDistance);
  }
  out["turns"] = list;
  out["summary"] = {{"games", games}, {"turns", turns.size()}, {"balls", launched}, {"contacts", contacts},
                    {"broken", broken}, {"score", score}, {"wedgedSteps", wedged}, {"ballSteps", ballSteps},
                    {"caught", caught}, {"stuckRemovals", stuck},
                    {"maxDistance", std::round(farthest * 1000) / 1000}, {"fixedSteps", steps}};
  const std::string text = out.dump(1) + "\n";
  if (!Files::WriteAtomic(reportPath, std::string_view(text))) {
    Debug::LogError("PLAY: THE REPORT COULD NOT BE WRITTEN TO " + reportPath);
    return false;
  }
  return true;
}

void PlaySession::OnDestroy() { WriteReport(); }

}  // namespace inward
