// Materials drawn through the one draw path: solid, cut-off sweep and gradient fills of sprites
// and interface images, read back from the off-screen picture.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererShapes.h"
#include "platform/render/SpriteRenderer.h"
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

// An upright rectangle takes the blit; a mirrored one goes through the vertex grid. Mirroring
// turns t into 1 - t, the same band as negated offsets, so the two pictures must agree.
TEST_F(MaterialRenderTest, BlitAndVertexGridDrawTheSameGradient) {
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

TEST(RendererShapesTest, GridSplitKeepsTheAreaAndEveryPieceInsideOneCell) {
  const auto area = [](const std::vector<Vector2>& t) {
    double a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      a += 0.5 * std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y));
    }
    return a;
  };
  for (SpriteShape shape : {SpriteShape::Square, SpriteShape::Circle, SpriteShape::HexagonFlatTop, SpriteShape::Ring}) {
    SCOPED_TRACE(static_cast<int>(shape));
    std::vector<Vector2> tris, pieces;
    RendererShapes::Build(Sprite::Shape(shape), {300, 300}, tris);
    RendererShapes::SplitToGrid(tris, 7, 5, pieces);
    EXPECT_NEAR(area(pieces), area(tris), 1e-4);
    for (size_t i = 0; i + 2 < pieces.size(); i += 3) {
      const float cx = (pieces[i].x + pieces[i + 1].x + pieces[i + 2].x) / 3, cy = (pieces[i].y + pieces[i + 1].y + pieces[i + 2].y) / 3;
      const int col = static_cast<int>(std::floor((cx + 0.5f) * 7)), row = static_cast<int>(std::floor((cy + 0.5f) * 5));
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(pieces[i + k].x, -0.5f + col / 7.f - 1e-5f);
        EXPECT_LE(pieces[i + k].x, -0.5f + (col + 1) / 7.f + 1e-5f);
        EXPECT_GE(pieces[i + k].y, -0.5f + row / 5.f - 1e-5f);
        EXPECT_LE(pieces[i + k].y, -0.5f + (row + 1) / 5.f + 1e-5f);
      }
    }
  }
}

}  // namespace
}  // namespace inward
