// A portrait picture in a landscape output: black bars left and right, the camera and canvases
// sized to the picture between them.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace inward {
namespace {

TEST(Letterbox, WideOutputKeepsThePortraitPictureBetweenBlackBars) {
  Engine engine;
  Renderer& r = engine.Service<Renderer>();
  r.SetOffscreenSize(1600, 900);
  r.SetMaxAspect(9.f / 16.f);
  EXPECT_EQ(r.ScreenWidth(), 506);
  EXPECT_EQ(r.ScreenHeight(), 900);
  EXPECT_EQ(r.ScreenOffsetX(), 547);
  EXPECT_EQ(r.OutputWidth(), 1600);

  GameObject* cam = engine.ActiveScene().CreateObject("Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 1, 1};
  EXPECT_NEAR(camera->Aspect(), 506.f / 900.f, 1e-4f);
  engine.Step();
  const Picture p = r.RenderPicture();
  ASSERT_EQ(p.width, 1600);
  EXPECT_EQ(p.At(10, 450), 0xFF000000u) << "left bar";
  EXPECT_EQ(p.At(1590, 450), 0xFF000000u) << "right bar";
  EXPECT_EQ(p.At(800, 450), 0xFF0000FFu) << "the picture";
  EXPECT_EQ(r.ScreenWidth(), 506) << "drawing a picture leaves the sizes as they were";

  // A portrait output needs no bars.
  r.SetOffscreenSize(540, 960);
  EXPECT_EQ(r.ScreenWidth(), 540);
  EXPECT_EQ(r.ScreenOffsetX(), 0);
}

}  // namespace
}  // namespace inward
