// One headless frame of a scene of 300 objects with a trivial component each, nothing drawn:
// the cost the frame loop adds to every simulated frame of a headless game.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiEventSystem.h"

namespace inward {
namespace {

struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

void BuildScene(Engine& engine, int objects) {
  for (int i = 0; i < objects; ++i) {
    GameObject* o = engine.ActiveScene().CreateObject("Cell");
    o->transform.SetPosition({static_cast<float>(i % 15), static_cast<float>(i / 15)});
    o->AddComponent<Counter>();
  }
}

void BM_HeadlessFrameBareEngine(benchmark::State& state) {
  Engine engine;
  BuildScene(engine, static_cast<int>(state.range(0)));
  engine.Step();  // Start calls out of the way
  for (auto _ : state) engine.Step();
  benchmark::DoNotOptimize(engine.time.frameCount);
}
BENCHMARK(BM_HeadlessFrameBareEngine)->Arg(300)->Unit(benchmark::kMicrosecond);

// With the services a headless run of the game has (input, interface events, renderer idle).
void BM_HeadlessFrameWithServices(benchmark::State& state) {
  Engine engine;
  engine.Service<Input>();
  engine.Service<UiEventSystem>();
  engine.Service<Renderer>();
  BuildScene(engine, static_cast<int>(state.range(0)));
  engine.Step();
  for (auto _ : state) engine.Step();
  benchmark::DoNotOptimize(engine.time.frameCount);
}
BENCHMARK(BM_HeadlessFrameWithServices)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace inward
