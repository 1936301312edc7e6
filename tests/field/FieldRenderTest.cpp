#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace inward::test {
namespace {

class FieldRenderTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    GameSceneBuilder::AddCamera(engine->ActiveScene(), ShippedContent());
    BuildField();
    Renderer::Current().SetOffscreenSize(270, 480);
  }
  // The pixel at each cell's centre.
  std::vector<std::uint32_t> CellPixels() {
    const Picture p = Renderer::Current().RenderPicture();
    std::vector<std::uint32_t> out;
    Camera* cam = Camera::Main();
    for (GridObject* g : field.grid->allBricks) {
      // A little off the centre, beside the number.
      const Vector3 s = cam->WorldToScreenPoint(g->transform->Position() + Vector3{0.12f, 0.1f, 0});
      out.push_back(p.AtScreen(s.XY()));
    }
    return out;
  }
};

TEST_F(FieldRenderTest, BoardShowsBricksRingAndTheInwardStepBrickByBrick) {
  StartGame(true, false);
  const std::vector<std::uint32_t> before = CellPixels();
  int lit = 0, ring = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const GridObject* g = field.grid->allBricks[i];
    const std::uint32_t px = before[i];
    const int r = static_cast<int>((px >> 16) & 0xFF), gr = static_cast<int>((px >> 8) & 0xFF), b = static_cast<int>(px & 0xFF);
    if (HexaGrid::DetectFullBrick(g)) lit += (r + gr + b > 150) ? 1 : 0;  // a brick stands out of the dark board
    if (g->isDanger) ring += (r > 120 && gr < 60 && b < 70) ? 1 : 0;      // the ring is red
  }
  EXPECT_EQ(lit, field.grid->CountTotalBricks());
  EXPECT_EQ(ring, 12);

  // Each frame of the inward step shows one more brick moved: at most two cells change per frame.
  field.generator->StartRoutine(field.generator->SuperSingleProcess());
  // Cells empty in both frames show the turning background, so only cells with a brick in either
  // frame are compared.
  auto full = [this] {
    std::vector<bool> out;
    for (GridObject* g : field.grid->allBricks) out.push_back(g->hasSomething);
    return out;
  };
  std::vector<std::uint32_t> last = CellPixels();
  std::vector<bool> lastFull = full();
  int framesWithMoves = 0;
  for (int f = 0; f < 130; ++f) {
    engine->Step();
    const std::vector<std::uint32_t> now = CellPixels();
    const std::vector<bool> nowFull = full();
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += (lastFull[i] || nowFull[i]) && now[i] != last[i] ? 1 : 0;
    EXPECT_LE(changed, 2) << "frame " << f;
    framesWithMoves += changed > 0 ? 1 : 0;
    last = now;
    lastFull = nowFull;
  }
  EXPECT_GT(framesWithMoves, field.grid->CountTotalBricks() / 2) << "the moves are spread over the frames";
}

}  // namespace
}  // namespace inward::test
