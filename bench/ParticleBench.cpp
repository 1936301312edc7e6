// 2,000 live particles at 540 x 960 in the off-screen software surface: a looping system held at
// its cap (a rate of 2,000 a second, one-second lives) over the game's view, 96 pixels a unit.
// Simulate: one frame's step; Draw: one frame into the surface; Frame: both. Args: the shape
// (0 soft circle, 1 square, 2 spark) and the live count (0: the bare frame, to subtract).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace inward {
namespace {

ParticleSystem* Build(Engine& engine, ParticleShape shape, int count = 2000) {
  Renderer::Current().SetOffscreenSize(540, 960);
  GameObject* cam = engine.ActiveScene().CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 5;
  auto* ps = engine.ActiveScene().CreateObject("Storm")->AddComponent<ParticleSystem>();
  ps->fixedSeed = 7;
  ps->effect.looping = true;
  ps->effect.maxParticles = count;
  ParticleEmitter& e = ps->effect.emitters.emplace_back();
  e.rate = static_cast<float>(count);
  e.lifetime = 1;
  e.speed = {0.5f, 2.5f};
  e.drag = 0.5f;
  e.gravity = 1;
  e.startSize = {0.06f, 0.16f};
  e.sizeAtEnd = 0.5f;
  e.spin = {-360, 360};
  e.startColor = {1, 0.8f, 0.4f, 1};
  e.startColorAlt = {0.6f, 0.8f, 1, 1};
  e.endColor = {1, 0.3f, 0.1f, 0};
  e.additive = true;
  e.shape = shape;
  ps->Play();
  for (int i = 0; i < 120; ++i) ps->Simulate(1.f / 60.f);  // to the cap
  return ps;
}

ParticleShape ShapeOf(const benchmark::State& state) { return static_cast<ParticleShape>(state.range(0)); }
int CountOf(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

void BM_ParticlesSimulate(benchmark::State& state) {
  Engine engine;
  ParticleSystem* ps = Build(engine, ShapeOf(state), CountOf(state));
  for (auto _ : state) {
    ps->Simulate(1.f / 60.f);
    benchmark::DoNotOptimize(ps->ParticleCount());
  }
  state.counters["particles"] = ps->ParticleCount();
}
BENCHMARK(BM_ParticlesSimulate)->Args({0, 2000})->Unit(benchmark::kMicrosecond);

void BM_ParticlesDraw(benchmark::State& state) {
  Engine engine;
  ParticleSystem* ps = Build(engine, ShapeOf(state), CountOf(state));
  Renderer& r = Renderer::Current();
  r.RenderOffscreen();
  for (auto _ : state) benchmark::DoNotOptimize(r.RenderOffscreen());
  state.counters["particles"] = ps->ParticleCount();
}
BENCHMARK(BM_ParticlesDraw)->Args({0, 0})->Args({0, 2000})->Args({1, 2000})->Args({2, 2000})->Unit(benchmark::kMicrosecond);

void BM_ParticlesFrame(benchmark::State& state) {
  Engine engine;
  ParticleSystem* ps = Build(engine, ShapeOf(state), CountOf(state));
  Renderer& r = Renderer::Current();
  r.RenderOffscreen();
  for (auto _ : state) {
    ps->Simulate(1.f / 60.f);
    benchmark::DoNotOptimize(r.RenderOffscreen());
  }
  state.counters["particles"] = ps->ParticleCount();
}
BENCHMARK(BM_ParticlesFrame)->Args({0, 2000})->Args({1, 2000})->Args({2, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace inward
