// The ball set's fixed step on the shipped board, and a whole headless game with automatic shooting.
//   build-rel/inward_bench --benchmark_filter=Shooting
// FixedStep/N: N balls in flight on a full board (the Time mode, unlimited hits, so none retires),
// one StepBalls per iteration: a cast per ball, reflections, unwedging, the bricks' hits and breaks.
// The board is rebuilt once half of it is broken, so the casts meet a full board.
// HeadlessGame: the game scene with automatic shooting in the Time mode for 100 turns (one ball a
// turn, as a new player starts), reported as game seconds per wall second.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/PlaySession.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "flow/GameOverPanel.h"
#include "game/OptionValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward {
namespace {

const BoardContent& Content() { return bench::ShippedBoard(); }

void Prepare() {
  bench::UseDataFolder("inward-shooting-bench");
}

void BM_ShootingFixedStep(benchmark::State& state) {
  Prepare();
  Engine engine(EngineOptions{true, 1.0 / 60.0, 31});
  WS::lckScore = Mzc::GenerateLock("0", "bench-score");
  WS::currentPlusBalls = Mzc::GenerateLock("0", "bench-balls");
  WS::totalScoreModeTime = Mzc::GenerateLock("0", "bench-total-time");
  WS::totalScoreModeHits = Mzc::GenerateLock("0", "bench-total-hits");
  WS::reachBlockTime = WS::reachBlockHits = 100000;
  WS::crrentMode = true;
  WS::classicMode = false;
  WS::_BulletsColor = WS::_ShooterColor = Color::White();
  FieldScene field = GameSceneBuilder::Build(engine.ActiveScene(), Content());
  engine.Step();
  bool done = false;
  field.generator->onGenerated = [&] { done = true; };
  const auto fill = [&] {
    field.grid->SetAllBricksEmpty();
    done = false;
    field.generator->skipLevels = 30;  // a board of level 30: energies high enough to last
    field.generator->RestartStoredBlocks();
    field.generator->InputBlock();
    for (int i = 0; i < 100 && !done; ++i) engine.Step();
  };
  const int n = static_cast<int>(state.range(0));
  field.launcher->SetEnabled(false);  // nothing ends the turn or launches more
  NewBulletsController& balls = *field.balls;
  // A new board retires the balls in flight, so every refill launches the stream again and spreads
  // it over the board before timing goes on.
  const auto launch = [&] {
    for (int i = static_cast<int>(balls.ballsThatAreMoving.size()); i < n; ++i) {
      const float a = static_cast<float>(i) * 2.399963f;  // golden angle: directions spread evenly
      balls.LaunchBall({std::cos(a), std::sin(a), 0});
    }
    for (int i = 0; i < 200; ++i) balls.StepBalls();
  };
  fill();
  launch();
  const int full = field.grid->CountTotalBricks();
  double inFlight = 0;
  for (auto _ : state) {
    balls.StepBalls();
    inFlight += static_cast<double>(balls.ballsThatAreMoving.size());
    if (field.grid->CountTotalBricks() < full / 2 || static_cast<int>(balls.ballsThatAreMoving.size()) < n / 2) {
      state.PauseTiming();
      fill();
      launch();
      state.ResumeTiming();
    }
  }
  state.counters["balls"] = n;
  // What the figure measured: the mean number of balls in flight per step.
  state.counters["inFlight"] = inFlight / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShootingFixedStep)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ShootingHeadlessGame(benchmark::State& state) {
  Prepare();
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Engine engine(EngineOptions{true, 1.0 / 60.0, 77});
    WS::_BulletsColor = WS::_ShooterColor = Color::White();
    OptionValues::waitingAuto = 6;
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    GameScene game = GameSceneBuilder::BuildGame(engine.ActiveScene(), Content(), {}, options);
    auto* session = game.session;
    session->autoplay = true;
    const auto start = std::chrono::steady_clock::now();
    while (session->Turns().size() < 100) engine.Step();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += Time::GameTimePrecise();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_ShootingHeadlessGame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inward
