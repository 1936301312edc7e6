// Drawing a board's worth of bricks into the off-screen software surface: 300 hexagon sprites,
// each with a number (WorldText), the worst case of a screenshot frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace inward {
namespace {

void BuildBoard(Engine& engine, int cells) {
  Renderer::Current().SetOffscreenSize(540, 960);
  Camera* cam = engine.ActiveScene().CreateObject("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  // Flat-top hexagons of circumradius R, packed: columns 1.5 R apart, rows sqrt(3) R apart, odd
  // columns half a row up.
  const int columns = 15;
  const float radius = 0.25f, dx = 1.5f * radius, dy = 1.732f * radius;
  for (int i = 0; i < cells; ++i) {
    const int col = i % columns, row = i / columns;
    GameObject* cell = engine.ActiveScene().CreateObject("Cell");
    cell->transform.SetPosition({(col - columns / 2) * dx, (row - 10) * dy + (col % 2) * dy * 0.5f});
    auto* hex = cell->AddComponent<SpriteRenderer>();
    hex->sprite = Sprite::Hexagon(true);
    hex->size = {radius * 1.9f, radius * 1.9f};
    hex->color = Color::FromBytes(60 + (i * 37) % 190, 80 + (i * 53) % 170, 120 + (i * 11) % 130);
    GameObject* number = engine.ActiveScene().CreateObject("Number", cell);
    auto* text = number->AddComponent<WorldText>();
    text->text = std::to_string(1 + (i * 7) % 120);
    text->fontSize = 0.22f;
    text->sortingOrder = 1;
  }
  engine.Step();
}

void BM_RenderHexBoardSoftware(benchmark::State& state) {
  Engine engine;
  BuildBoard(engine, static_cast<int>(state.range(0)));
  Renderer& r = Renderer::Current();
  r.RenderOffscreen();  // texture and text caches warm, as in every frame after the first
  for (auto _ : state) benchmark::DoNotOptimize(r.RenderOffscreen());
}
BENCHMARK(BM_RenderHexBoardSoftware)->Arg(300)->Unit(benchmark::kMillisecond);

// The same frame read back as a picture (what a screenshot adds before the PNG encoder).
void BM_RenderHexBoardPicture(benchmark::State& state) {
  Engine engine;
  BuildBoard(engine, static_cast<int>(state.range(0)));
  Renderer& r = Renderer::Current();
  r.RenderOffscreen();
  for (auto _ : state) {
    Picture p = r.RenderPicture();
    benchmark::DoNotOptimize(p.argb.data());
  }
}
BENCHMARK(BM_RenderHexBoardPicture)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace inward
