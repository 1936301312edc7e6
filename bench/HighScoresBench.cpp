// The online board's parse.
//   build/inward_bench --benchmark_filter=OnlineProcessFromPipe
// OnlineProcessFromPipe/N: HighScoresPanel::OnlineProcessFromPipe over a pipe answer of N entries
// as dreamlo writes them (name|score|seconds|text|date|position\n, about 50 bytes a line). The
// goal: at most 200 us for 1,000 entries.
#include <benchmark/benchmark.h>

#include <string>

#include "menus/HighScoresPanel.h"

namespace inward {
namespace {

std::string Answer(int entries) {
  std::string text;
  for (int i = 0; i < entries; ++i) {
    text += "player" + std::to_string(i) + "Xq3f|" + std::to_string(99999 - 7 * i) + "|" + std::to_string(i % 60) +
            "||1/2/2027 11:00:00 PM|" + std::to_string(i) + "\n";
  }
  return text;
}

void BM_OnlineProcessFromPipe(benchmark::State& state) {
  const std::string answer = Answer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto entries = HighScoresPanel::OnlineProcessFromPipe(answer);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(answer.size()));
}
BENCHMARK(BM_OnlineProcessFromPipe)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace inward
