// Level generation and the inward step on the shipped board.
//   build-rel/inward_bench --benchmark_filter=Field
// Generation: one level (every attempt and the balance, timed inside the routine, so the HUD's
// locked-score update that comes with a new block is not counted) at every tenth level from 0 to 100
// and at level 29 (the last of the tables, the heaviest balance within them) of both modes, over 100
// seeds each; the counters give the median and the worst of the 100 in milliseconds, and the
// benchmark's time is the median. Each seed plays one real game from level 0 to 100 (the pool's "used
// before" state and the extra energy past the tables are those of a real game), once per mode: every
// level's benchmark reads its samples from that run.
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

constexpr int maxLevel = 100;
constexpr std::uint32_t seeds = 100;

// ms[level][seed] of one mode, from one game per seed played to maxLevel.
const std::vector<std::vector<double>>& Samples(bool time) {
  static std::vector<std::vector<double>> cache[2];
  std::vector<std::vector<double>>& ms = cache[time ? 1 : 0];
  if (ms.empty()) {
    ms.assign(maxLevel + 1, {});
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
      Game g(seed, time);
      for (int l = 0; l <= maxLevel; ++l) ms[static_cast<std::size_t>(l)].push_back(g.Advance());
    }
  }
  return ms;
}

void BM_FieldGenerateLevel(benchmark::State& state) {
  const bool time = state.range(0) == 1;
  const int level = static_cast<int>(state.range(1));
  std::vector<double> ms;
  for (auto _ : state) {
    ms = Samples(time)[static_cast<std::size_t>(level)];
    std::sort(ms.begin(), ms.end());
    state.SetIterationTime(ms[ms.size() / 2] / 1000.0);
  }
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.SetLabel(time ? "time" : "hits");
}
BENCHMARK(BM_FieldGenerateLevel)
    ->ArgsProduct({{1, 0}, {0, 10, 20, 29, 30, 40, 50, 60, 70, 80, 90, 100}})
    ->ArgNames({"time", "level"})
    ->Iterations(1)
    ->UseManualTime()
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
