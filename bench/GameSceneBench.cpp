// The game scene as the player meets it.
//   build-rel/inward_bench --benchmark_filter=GameScene
// Frame: one frame of a Time game on a full first board (heads-up display, launcher, background),
// updated and drawn by the software renderer at 540 x 960.
// Startup: scene 1 from nothing to its first drawn frame: the scene built, the start-up sequence
// with every store read from files written by an earlier run (the stores forget what they hold
// before each pass, as a new process would), one frame, one picture.
// MenuFrame/0: the menu at rest, updated and drawn at 540 x 960; /1: with a slide every second.
// HeadlessGame: from the Time panel's START to game over with automatic shooting, reported as game
// seconds per wall second.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <chrono>
#include <filesystem>

#include "app/PlaySession.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/BoardContent.h"
#include "field/HexaGrid.h"
#include "flow/GameOverPanel.h"
#include "game/OptionValues.h"
#include "menus/NewModeComp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiEventSystem.h"
#include "shooting/ShootingContent.h"
#include "state/Mezcla_Storing.h"
#include "state/Saving_StoringFile.h"
#include "state/ValueIsDetectedOnce.h"
#include "state/WS.h"

namespace inward {
namespace {

const BoardContent& Content() { return bench::ShippedBoard(); }
const ShootingContent& Shooting() { return bench::ShippedShooting(); }

void Prepare() {
  bench::UseDataFolder("inward-game-scene-bench");
}

void ForgetStores() {
  Mezcla_Storing::ResetForTesting();
  Saving_StoringFile::ResetForTesting();
  ValueIsDetectedOnce::ResetForTesting();
  WS::ResetForTesting();
}

struct Running {
  Engine engine{EngineOptions{true, 1.0 / 60.0, 5}};
  GameScene game;
  Running() {
    engine.Service<Input>();
    engine.Service<UiEventSystem>();
    engine.Service<Renderer>().SetOffscreenSize(540, 960);
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    game = GameSceneBuilder::BuildGame(engine.ActiveScene(), Content(), Shooting(), options);
    engine.Step();
    // START shows once the menu's panels have slid in.
    for (int i = 0; i < 120 && !game.timePanel->startButton->gameObject->ActiveInHierarchy(); ++i) engine.Step();
  }
  // A Time game on the full board of block 8.
  void StartTime() {
    game.timePanel->startButton->Click();
    for (int i = 0; i < 120 && game.field.grid->CountTotalBricks() == 0; ++i) engine.Step();
    bench::PlayBlock(engine, *game.field.generator, *game.field.grid, 8);
  }
};

void BM_GameSceneFrame(benchmark::State& state) {
  Prepare();
  ForgetStores();
  Running run;
  run.StartTime();
  Renderer& renderer = run.engine.Service<Renderer>();
  for (auto _ : state) {
    run.engine.Step();
    benchmark::DoNotOptimize(renderer.RenderOffscreen());
  }
  state.counters["bricks"] = run.game.field.grid->CountTotalBricks();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond);

// The two halves of that frame: the update alone, the picture alone.
void BM_GameSceneFrameParts(benchmark::State& state) {
  Prepare();
  ForgetStores();
  Running run;
  run.StartTime();
  Renderer& renderer = run.engine.Service<Renderer>();
  for (auto _ : state) {
    if (state.range(0) == 0) run.engine.Step();
    else benchmark::DoNotOptimize(renderer.RenderOffscreen());
  }
}
BENCHMARK(BM_GameSceneFrameParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The menu as it stands after its intro slide: both mode panels, the drifting background and its
// particles, updated and drawn each frame; with a swipe's slide running every other second.
void BM_MenuFrame(benchmark::State& state) {
  Prepare();
  ForgetStores();
  Running run;
  for (int i = 0; i < 60; ++i) run.engine.Step();  // past the intro slide
  Renderer& renderer = run.engine.Service<Renderer>();
  int frame = 0;
  for (auto _ : state) {
    if (state.range(0) == 1 && ++frame % 60 == 0)
      Input::Current().Queue(InputEvent::Key(frame % 120 == 0 ? KeyCode::LeftArrow : KeyCode::RightArrow));
    run.engine.Step();
    benchmark::DoNotOptimize(renderer.RenderOffscreen());
  }
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GameSceneStartup(benchmark::State& state) {
  Prepare();
  {  // an earlier run leaves its stores on disk
    ForgetStores();
    Running earlier;
  }
  for (auto _ : state) {
    ForgetStores();
    Running run;
    benchmark::DoNotOptimize(run.engine.Service<Renderer>().RenderOffscreen());
  }
}
BENCHMARK(BM_GameSceneStartup)->Unit(benchmark::kMillisecond);

void BM_GameSceneHeadlessGame(benchmark::State& state) {
  Prepare();
  double gameSeconds = 0, wallSeconds = 0;
  int turns = 0;
  for (auto _ : state) {
    ForgetStores();
    OptionValues::waitingAuto = 6;
    Running run;
    run.game.session->autoplay = true;
    run.game.session->modeChoice = 0;
    const auto start = std::chrono::steady_clock::now();
    const double t0 = Time::GameTimePrecise();
    for (int i = 0; i < 60 * 60 * 60 && !run.game.field.gameOver->lockedGameOver; ++i) run.engine.Step();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += Time::GameTimePrecise() - t0;
    turns += static_cast<int>(run.game.session->Turns().size());
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["turns"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameSceneHeadlessGame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inward
