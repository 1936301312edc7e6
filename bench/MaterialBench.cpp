// What the animated background costs a frame: a full-screen Gradient material drawn into the
// off-screen software surface at 540 x 960, beside the same frame with the screen only cleared
// (the difference is the gradient) and with one flat square over it (what it replaces). The
// mirrored gradient cannot take the blit and shows what the vertex slices cost on the same area.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace inward {
namespace {

enum class Fill { None, Flat, Gradient, GradientSliced };

void BuildScreen(Engine& engine, Fill fill, float angle) {
  Renderer::Current().SetOffscreenSize(540, 960);
  Camera* cam = engine.ActiveScene().CreateObject("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 4.8f;  // 9.6 x 5.4 units: one unit is 100 pixels
  if (fill == Fill::None) return;
  auto* bg = engine.ActiveScene().CreateObject("Background")->AddComponent<SpriteRenderer>();
  bg->sprite = Sprite::Shape(SpriteShape::Square);
  bg->size = {5.4f, 9.6f};
  bg->color = {0.05f, 0.07f, 0.16f, 1};
  if (fill == Fill::Gradient || fill == Fill::GradientSliced) {
    bg->flipX = fill == Fill::GradientSliced;
    auto m = std::make_shared<Material>();
    m->shader = MaterialShader::Gradient;
    m->SetFloat("Angle", angle);
    m->SetColor("Color1", Color::FromBytes(12, 18, 48));
    m->SetColor("Color2", Color::FromBytes(20, 52, 70));
    bg->material = m;
  }
}

void RunFrames(benchmark::State& state, Fill fill, float angle) {
  Engine engine;
  BuildScreen(engine, fill, angle);
  engine.Step();
  Renderer& r = Renderer::Current();
  r.RenderOffscreen();
  for (auto _ : state) benchmark::DoNotOptimize(r.RenderOffscreen());
}

void BM_RenderClearOnly(benchmark::State& state) { RunFrames(state, Fill::None, 0); }
void BM_RenderFlatFullScreen(benchmark::State& state) { RunFrames(state, Fill::Flat, 0); }
void BM_RenderGradientFullScreen(benchmark::State& state) { RunFrames(state, Fill::Gradient, static_cast<float>(state.range(0))); }
void BM_RenderGradientFullScreenSliced(benchmark::State& state) { RunFrames(state, Fill::GradientSliced, 30); }
BENCHMARK(BM_RenderClearOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFlatFullScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGradientFullScreen)->Arg(0)->Arg(30)->Arg(-45)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGradientFullScreenSliced)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace inward
