// Materials drawn through the one draw path: solid, cut-off sweep and gradient fills of sprites
// and interface images, read back from the off-screen picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>

#include "platform/render/Material.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererShapes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

constexpr Color kNavy{0.1f, 0.1f, 0.4f, 1};
constexpr Color kTeal{0.1f, 0.6f, 0.6f, 1};

MaterialPtr MakeMaterial(MaterialShader shader) {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  m->SetColor("Color1", kNavy);
  m->SetColor("Color2", kTeal);
  return m;
}

// A 540 x 960 picture whose camera shows 5.4 x 9.6 units: one unit is 100 pixels.
class MaterialRenderTest : public test::RenderFixture {
protected:
  void SetUp() override { SetUpScene(540, 960, 4.8f); }
  SpriteRenderer* Square(Vector2 size, MaterialPtr m, SpriteShape shape = SpriteShape::Square) {
    auto* s = engine.ActiveScene().CreateObject("Shape")->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::Shape(shape);
    s->size = size;
    s->color = Color::White();
    s->material = std::move(m);
    return s;
  }
};

TEST_F(MaterialRenderTest, SolidFillsTheShapeInColor1TintedByTheRenderer) {
  auto m = MakeMaterial(MaterialShader::Solid);
  SpriteRenderer* s = Square({2, 2}, m, SpriteShape::Circle);
  s->color = {1, 1, 1, 1};
  Picture p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, ScreenOf({0, 0}), kNavy));
  EXPECT_TRUE(test::PixelIs(p, ScreenOf({0.95f, 0.95f}), Color::Black()));  // outside the circle
  s->color = {1, 0, 1, 1};
  p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, ScreenOf({0, 0}), {0.1f, 0, 0.4f, 1}));
}

TEST_F(MaterialRenderTest, CutoffSweepsClockwiseFromTheTop) {
  auto m = MakeMaterial(MaterialShader::Cutoff);
  Square({4, 4}, m);
  const struct {
    float cutoff;
    bool topRight, bottomRight, bottomLeft, topLeft;
  } cases[] = {{0, false, false, false, false},
               {0.25f, true, false, false, false},
               {0.7f, true, true, true, false},
               {1, true, true, true, true},
               {2, true, true, true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cutoff);
    m->SetFloat("_Cutoff", k.cutoff);
    const Picture p = renderer->RenderPicture();
    const auto at = [&](Vector2 w, bool filled) { return test::PixelIs(p, ScreenOf(w), filled ? kNavy : Color::Black()); };
    EXPECT_TRUE(at({1, 1}, k.topRight));
    EXPECT_TRUE(at({1, -1}, k.bottomRight));
    EXPECT_TRUE(at({-1, -1}, k.bottomLeft));
    EXPECT_TRUE(at({-1, 1}, k.topLeft));
  }
}

TEST_F(MaterialRenderTest, GradientBandRunsColor1ToColor2AndBackAlongTheAngle) {
  auto m = MakeMaterial(MaterialShader::Gradient);
  Square({5.4f, 9.6f}, m);
  const Color edge = RendererDevice::GradientColor(*m, 0), middle = RendererDevice::GradientColor(*m, 0.5f);
  EXPECT_EQ(edge, kNavy);  // both palettes at phase 0
  EXPECT_NEAR(middle.g, kTeal.g, 1e-5);
  Picture p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, {2, 480}, kNavy, 4));
  EXPECT_TRUE(test::PixelIs(p, {270, 480}, kTeal, 4));
  EXPECT_TRUE(test::PixelIs(p, {538, 480}, kNavy, 4));
  EXPECT_TRUE(test::PixelIs(p, {270, 10}, kTeal, 4));  // angle 0: the same down a column

  // Angle 90: the band runs bottom to top instead.
  m->SetFloat("Angle", 90);
  p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, {270, 2}, kNavy, 4));
  EXPECT_TRUE(test::PixelIs(p, {10, 480}, kTeal, 4));

  // Shifting both palettes by half a band swaps the colours; a whole band (a wrap) changes nothing.
  m->SetFloat("Angle", 0);
  m->SetFloat("Palette1OffsetX", 0.5f);
  m->SetFloat("Palette2OffsetX", 0.5f);
  p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, {2, 480}, kTeal, 4));
  EXPECT_TRUE(test::PixelIs(p, {270, 480}, kNavy, 4));
  m->SetFloat("Palette1OffsetX", 1);
  m->SetFloat("Palette2OffsetX", 1);
  p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, {2, 480}, kNavy, 4));

  // The second palette is the softer one: moving it alone moves the colour only part of the way.
  m->SetFloat("Palette1OffsetX", 0);
  m->SetFloat("Palette2OffsetX", 0.5f);
  const Color mixed = RendererDevice::GradientColor(*m, 0);
  EXPECT_GT(mixed.g, kNavy.g + 0.1f);
  EXPECT_LT(mixed.g, kNavy.g + 0.5f * (kTeal.g - kNavy.g));
}

// An upright rectangle takes the blit; a mirrored one goes through the vertex slices. Mirroring
// turns t into 1 - t, the same band as negated offsets, so the two pictures must agree.
TEST_F(MaterialRenderTest, BlitAndVertexSlicesDrawTheSameGradient) {
  auto m = MakeMaterial(MaterialShader::Gradient);
  SpriteRenderer* s = Square({5.4f, 9.6f}, m);
  m->SetFloat("Palette1OffsetX", 0.2f);
  m->SetFloat("Palette2OffsetX", 0.7f);
  const Picture blit = renderer->RenderPicture();
  s->flipX = true;
  m->SetFloat("Palette1OffsetX", -0.2f);
  m->SetFloat("Palette2OffsetX", -0.7f);
  const Picture grid = renderer->RenderPicture();
  int worst = 0;
  for (int y = 5; y < 960; y += 37) {
    for (int x = 3; x < 537; x += 13) {
      const test::Rgba a = test::Channels(blit.At(x, y)), b = test::Channels(grid.At(x, y));
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  }
  EXPECT_LE(worst, 4);
  EXPECT_FALSE(test::PixelIs(blit, {2, 480}, kNavy, 4));  // the offsets did move the band
}

TEST_F(MaterialRenderTest, ImagesFillTheirRectByTheMaterialAndKeepTheirFillClip) {
  GameObject* canvasObject = engine.ActiveScene().CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* o = engine.ActiveScene().CreateObject("Image", canvasObject);
  o->AddComponent<RectTransform>()->Stretch();
  auto* image = o->AddComponent<UiImage>();
  image->material = MakeMaterial(MaterialShader::Solid);
  image->color = {1, 1, 1, 1};
  Picture p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, {100, 100}, kNavy));
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  image->material = MakeMaterial(MaterialShader::Gradient);
  p = renderer->RenderPicture();
  EXPECT_TRUE(test::PixelIs(p, {2, 480}, kNavy, 4));
  EXPECT_TRUE(test::PixelIs(p, {400, 480}, Color::Black()));  // the unfilled half
}

TEST(RendererShapesTest, SlicesKeepTheAreaAndEveryPieceInsideOneSlice) {
  const auto area = [](const std::vector<Vector2>& t) {
    double a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      a += 0.5 * std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y));
    }
    return a;
  };
  const Vector2 normal{0.6f, -0.8f};
  for (SpriteShape shape : {SpriteShape::Square, SpriteShape::Circle, SpriteShape::HexagonFlatTop, SpriteShape::Ring}) {
    SCOPED_TRACE(static_cast<int>(shape));
    std::vector<Vector2> tris, pieces;
    RendererShapes::Build(Sprite::Shape(shape), {300, 300}, tris);
    RendererShapes::SplitAlong(tris, normal, 9, pieces);
    EXPECT_NEAR(area(pieces), area(tris), 1e-4);
    EXPECT_GT(pieces.size(), tris.size());
    for (size_t i = 0; i + 2 < pieces.size(); i += 3) {
      const float mid = Vector2::Dot(normal, (pieces[i] + pieces[i + 1] + pieces[i + 2]) / 3.f);
      const float slice = std::floor(mid * 9);
      for (int k = 0; k < 3; ++k) {
        const float d = Vector2::Dot(normal, pieces[i + k]) * 9;
        EXPECT_GE(d, slice - 1e-4f);
        EXPECT_LE(d, slice + 1 + 1e-4f);
      }
    }
  }
}

}  // namespace
}  // namespace inward

namespace inward {
namespace {

// Every shader on the procedural shapes, one row each (solid; gradients at four angles with
// shifted palettes; cut-offs at a quarter to all), on a 540 x 960 and a 1080 x 2340 picture. With
// INWARD_SHOTS set to a folder the sheets are written there.
TEST_F(MaterialRenderTest, ShaderSheetFillsEveryShapeInsideItsOutline) {
  const SpriteShape shapes[] = {SpriteShape::HexagonPointyTop, SpriteShape::Circle, SpriteShape::RoundedRectangle,
                                SpriteShape::Ring, SpriteShape::Square};
  const Color c1 = Color::FromBytes(40, 60, 190), c2 = Color::FromBytes(40, 210, 200);
  std::vector<SpriteRenderer*> drawn;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col) {
      auto m = std::make_shared<Material>();
      m->shader = row == 0 ? MaterialShader::Solid : row == 1 ? MaterialShader::Gradient : MaterialShader::Cutoff;
      m->SetColor("Color1", row == 2 ? Color::FromBytes(240, 170, 60) : c1);
      m->SetColor("Color2", c2);
      m->SetFloat("Angle", -45.f + 22.5f * col);
      m->SetFloat("Palette1OffsetX", 0.1f * col);
      m->SetFloat("Palette2OffsetX", 0.5f - 0.1f * col);
      m->SetFloat("_Cutoff", 0.2f + 0.2f * col);
      SpriteRenderer* s = Square({0.7f, 0.7f}, m, shapes[col]);  // five across fit a 9:21 screen
      s->transform->SetPosition({-1.7f + 0.85f * col, 2.2f - 2.2f * row, 0});
      if (col == 4) s->transform->SetLocalEulerAngles({0, 0, 20});  // a turned square takes the vertex slices
      drawn.push_back(s);
    }
    GameObject* label = engine.ActiveScene().CreateObject("Label");
    label->transform.SetPosition({0, 2.2f - 2.2f * row + 0.7f, 0});
    auto* text = label->AddComponent<WorldText>();
    text->text = row == 0 ? "SOLID" : row == 1 ? "GRADIENT" : "CUTOFF";
    text->fontSize = 0.28f;
  }
  for (const auto& [w, h, name] : {std::tuple{540, 960, "materials-540x960.png"}, std::tuple{1080, 2340, "materials-1080x2340.png"}}) {
    SCOPED_TRACE(name);
    renderer->SetOffscreenSize(w, h);
    const Picture p = renderer->RenderPicture();
    if (const char* dir = std::getenv("INWARD_SHOTS")) p.SavePng(std::string(dir) + "/" + name);
    for (SpriteRenderer* s : drawn) {
      const Vector2 centre = ScreenOf(s->transform->Position().XY());
      const float half = 0.35f * static_cast<float>(h) / 9.6f;
      const float reach = s->transform->LocalEulerAngles().z != 0 ? 1.35f * half : half;
      // Nothing leaks past the shape's square; inside, the shader drew colour (a cut-off sweep
      // starts at the top: the point up and right of the centre is in every sweep of 20% or more).
      EXPECT_EQ(test::Channels(p.AtScreen(centre + Vector2{reach + 3, 0})).b, 0);
      EXPECT_EQ(test::Channels(p.AtScreen(centre + Vector2{0, -reach - 3})).b, 0);
      const Vector2 inside = s->sprite.shape == SpriteShape::Ring ? Vector2{0.3f * half, 0.8f * half} : Vector2{0.25f * half, 0.4f * half};
      EXPECT_GT(test::Channels(p.AtScreen(centre + inside)).b, 40);
    }
  }
}

}  // namespace
}  // namespace inward
