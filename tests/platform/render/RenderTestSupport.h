#pragma once
// Helpers of the rendering and interface tests: a headless engine with an off-screen picture,
// pixel colour checks and a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace inward::test {

struct Rgba {
  int r, g, b, a;
};

inline Rgba Channels(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF),
          static_cast<int>(argb >> 24)};
}

// Within `tolerance` per channel of `expected` (alpha ignored: pictures are opaque).
inline ::testing::AssertionResult PixelIs(const Picture& p, Vector2 screen, Color expected, int tolerance = 3) {
  const Rgba got = Channels(p.AtScreen(screen));
  const Rgba want{Color::Byte(expected.r), Color::Byte(expected.g), Color::Byte(expected.b), 255};
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel at screen (" << screen.x << ", " << screen.y << ") is (" << got.r << ", "
                                       << got.g << ", " << got.b << "), expected (" << want.r << ", " << want.g << ", "
                                       << want.b << ")";
}

// Box (screen points, lower-left origin) of the pixels that differ from `background`.
inline Rect InkBox(const Picture& p, Color background, int tolerance = 24) {
  const Rgba bg{Color::Byte(background.r), Color::Byte(background.g), Color::Byte(background.b), 255};
  int x0 = p.width, x1 = -1, r0 = p.height, r1 = -1;
  for (int row = 0; row < p.height; ++row) {
    for (int x = 0; x < p.width; ++x) {
      const Rgba c = Channels(p.At(x, row));
      if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) <= tolerance) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      r0 = std::min(r0, row);
      r1 = std::max(r1, row);
    }
  }
  if (x1 < 0) return {};
  return {static_cast<float>(x0), static_cast<float>(p.height - 1 - r1), static_cast<float>(x1 - x0 + 1),
          static_cast<float>(r1 - r0 + 1)};
}

// A headless engine whose off-screen picture is `width` x `height`, with a camera of
// `orthographicSize` at the origin and a black background.
class RenderFixture : public ::testing::Test {
protected:
  void SetUpScene(int width, int height, float orthographicSize = 5.f) {
    renderer = &Renderer::Current();
    renderer->SetOffscreenSize(width, height);
    GameObject* cam = engine.ActiveScene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    camera->backgroundColor = Color::Black();
  }
  Vector2 ScreenOf(Vector2 world) const { return camera->WorldToScreenPoint(world).XY(); }

  Engine engine;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
  explicit TempFolder(const std::string& tag) {
    static int counter = 0;
    path = (std::filesystem::temp_directory_path() / ("inward-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++)))
               .string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace inward::test
