// Level generation and the inward step on the shipped board.
//   build/bench/inward_bench --benchmark_filter=Field
// Generation: one level (every attempt and the balance, timed inside the routine, so the HUD's
// locked-score update that comes with a new block is not counted) at levels 0, 10 and 40 of both modes over 100
// seeds each; the counters give the median and the worst of the 100 in milliseconds. Each seed plays
// the real level cycle up to the measured level first (untimed), so the pool's "used before" state
// and the extra energy past the tables are those of a real game.
// Inward step: the cost of ordering the bricks and moving each one cell, per brick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "field/CloseItemChanger.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward {
namespace {

const BoardContent& Content() {
  static const BoardContent c = BoardContent::LoadShipped();
  return c;
}

struct Game {
  explicit Game(std::uint32_t seed, bool time) : engine(EngineOptions{true, 1.0 / 60.0, seed}) {
    static const bool prepared = [] {
      const auto dir = std::filesystem::temp_directory_path() / "inward-field-bench";
      std::filesystem::create_directories(dir);
      Files::SetPersistentDataPath(dir.string());
      Debug::SetEchoToStderr(false);
      return true;
    }();
    (void)prepared;
    WS::lckScore = Mzc::GenerateLock("0", "bench-score");
    WS::currentPlusBalls = Mzc::GenerateLock("0", "bench-balls");
    WS::totalScoreModeTime = Mzc::GenerateLock("0", "bench-total-time");
    WS::totalScoreModeHits = Mzc::GenerateLock("0", "bench-total-hits");
    // Records far ahead: no record file is written inside the measured levels.
    WS::reachBlockTime = WS::reachBlockHits = WS::reachBlockTimeClassic = WS::reachBlockHitsClassic = 100000;
    WS::crrentMode = time;
    WS::classicMode = false;
    field = GameSceneBuilder::Build(engine.ActiveScene(), Content());
    engine.Step();
    field.generator->onGenerated = [this] { done = true; };
  }
  // Advances one level as after a cleared board; returns the milliseconds of the generation.
  double Advance() {
    field.grid->SetAllBricksEmpty();
    done = false;
    if (field.generator->currentLevel < 0) field.generator->RestartStoredBlocks();
    field.generator->InputBlock();
    while (!done) engine.Step();
    return field.generator->lastReport.ms;
  }
  Engine engine;
  FieldScene field;
  bool done = false;
};

void BM_FieldGenerateLevel(benchmark::State& state) {
  const bool time = state.range(0) == 1;
  const int level = static_cast<int>(state.range(1));
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
      Game g(seed, time);
      for (int l = 0; l < level; ++l) g.Advance();
      ms.push_back(g.Advance());
      benchmark::DoNotOptimize(g.field.generator->lastReport.energy);
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.SetLabel(time ? "time" : "hits");
}
BENCHMARK(BM_FieldGenerateLevel)
    ->ArgsProduct({{1, 0}, {0, 10, 40}})
    ->ArgNames({"time", "level"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FieldInwardStepPerBrick(benchmark::State& state) {
  Game g(3, true);
  double totalNs = 0;
  long long bricks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.Advance();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    g.field.grid->RefreshAllBricks();
    std::vector<Transform*> order = g.field.grid->GiveBricksThatHaveSomethingTransform();
    std::stable_sort(order.begin(), order.end(),
                     [](Transform* a, Transform* b) { return a->Position().Magnitude() < b->Position().Magnitude(); });
    for (Transform* t : order) t->Owner().GetComponent<GridObject>()->coli->GridHexChange();
    totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    bricks += static_cast<long long>(order.size());
  }
  state.counters["ns_per_brick"] = bricks ? totalNs / static_cast<double>(bricks) : 0;
}
BENCHMARK(BM_FieldInwardStepPerBrick)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace inward
