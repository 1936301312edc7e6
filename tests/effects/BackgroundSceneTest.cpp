// The game scene's animated background behind the real play field: the shipped content, what it
// draws and how it reads; with INWARD_SHOTS set to a folder, the pictures are written there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/scenes/BackgroundBuilder.h"
#include "effects/AnimateBackground.h"
#include "effects/ParticlesBackground.h"
#include "field/FieldTestSupport.h"
#include "game/OptionValues.h"
#include "platform/io/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

void MaybeSave(const Picture& p, const std::string& name) {
  if (const char* dir = std::getenv("INWARD_SHOTS")) p.SavePng(std::string(dir) + "/" + name);
}

TEST(BackgroundContentTest, ShippedContentIsCompleteAndDark) {
  LogCapture log;
  const BackgroundBuilder::Content c = BackgroundBuilder::Content::LoadShipped();
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  ASSERT_GE(c.possibleColors.size(), 2u);
  for (const Color& col : c.possibleColors) {
    // Dark enough that light bricks and white numbers keep their contrast.
    EXPECT_LT(0.2126f * col.r + 0.7152f * col.g + 0.0722f * col.b, 0.15f);
    EXPECT_EQ(col.a, 1.f);
  }
  EXPECT_EQ(c.particles.size(), 4u);  // ParticlesBackground's choices 4 and 5 need four systems
  for (const ParticleEffect& e : c.particles) EXPECT_LT(e.sortingOrder, 0) << e.name;
  EXPECT_LT(c.ranMin, c.ranMax);
}

TEST(BackgroundContentTest, BrokenFilesFallBackToAPlainGradient) {
  test::TempFolder dir("background");
  const struct {
    const char* text;
    const char* logged;
  } cases[] = {{"", "BACKGROUND"},
               {"[1, 2]", "not a JSON object"},
               {R"({"background": {"possibleColors": [[2, 0, 0, 1], "x"], "opacity": 7}})", "possibleColors[0]"},
               {R"({"background": {}, "particles": {"ranMin": 20, "ranMax": 10}})", "ranMax"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    const std::string path = dir.path + "/background.json";
    Files::WriteAtomic(path, std::string_view(k.text));
    LogCapture log;
    const BackgroundBuilder::Content c = BackgroundBuilder::Content::Load(path);
    EXPECT_TRUE(log.Contains(k.logged));
    EXPECT_FALSE(c.possibleColors.empty());
    EXPECT_LE(c.opacity, 1.f);
    EXPECT_LT(c.ranMin, c.ranMax);
  }
}

class BackgroundSceneTest : public test::FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    OptionValues::animateDisabled = false;
  }
  void TearDown() override {
    OptionValues::animateDisabled = false;
    FieldTest::TearDown();
  }
  void Build() {
    GameSceneBuilder::AddCamera(engine->ActiveScene(), test::ShippedContent());
    BuildField();
    static const BackgroundBuilder::Content content = BackgroundBuilder::Content::LoadShipped();
    pieces = BackgroundBuilder::Build(engine->ActiveScene(), field.root, test::ShippedContent(), content);
    StartGame(true, false, 6);
    engine->RunFor(3);
  }
  BackgroundBuilder::Pieces pieces;
};

TEST_F(BackgroundSceneTest, DriftsBehindTheBoardAndKeepsTheBricksReadable) {
  Build();
  ASSERT_TRUE(pieces.background->Animating());
  Renderer& r = Renderer::Current();
  r.SetOffscreenSize(540, 960);
  const Picture shown = r.RenderPicture();
  MaybeSave(shown, "background-540x960.png");

  // The option off: the board as it was, the bricks drawn the same over either.
  pieces.background->Activation(false);
  const Picture plain = r.RenderPicture();
  int changed = 0, samples = 0;
  for (int y = 0; y < 960; y += 20) {
    for (int x = 0; x < 540; x += 20) {
      ++samples;
      if (shown.At(x, y) != plain.At(x, y)) ++changed;
    }
  }
  EXPECT_GT(changed, samples / 3);  // the background shows through most of the view
  // Bricks cover the background: beside their numbers are the same over either.
  Camera* camera = r.MainCamera();
  ASSERT_NE(camera, nullptr);
  int bricks = 0;
  for (GridObject* cell : field.grid->allBricks) {
    const auto* sprite = cell->GetComponent<SpriteRenderer>();
    if (cell->isDanger || !sprite || sprite->color.a < 1 || !cell->gameObject->ActiveInHierarchy()) continue;
    const Vector3 world = cell->transform->Position() + Vector3{0.16f, 0, 0};
    const Vector2 screen = camera->WorldToScreenPoint(world).XY();
    EXPECT_EQ(shown.AtScreen(screen), plain.AtScreen(screen)) << cell->gameObject->name;
    ++bricks;
  }
  EXPECT_GT(bricks, 10);
  pieces.background->Activation(true);
  engine->RunFor(2);
  r.SetOffscreenSize(1080, 2340);
  MaybeSave(r.RenderPicture(), "background-1080x2340.png");

  // The palettes moved on.
  const float a = pieces.background->valueA;
  engine->RunFor(1);
  EXPECT_NE(pieces.background->valueA, a);
}

}  // namespace
}  // namespace inward
