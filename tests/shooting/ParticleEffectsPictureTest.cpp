// The nine game effects as the player plays them, drawn at the game's scale on the board's
// background: each shows at its start and is gone once it has finished. With
// INWARD_WRITE_PICTURES=dir every picture and a contact sheet (dir/particles.png) are written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/io/Debug.h"
#include "platform/render/RenderTestSupport.h"
#include "shooting/ParticlesPlayer.h"

namespace inward {
namespace {

using test::InkBox;

constexpr Color kBoard{0.035f, 0.038f, 0.05f, 1};
constexpr int kCell = 240;              // pixels of one picture of the sheet
constexpr float kPixelsPerUnit = 96;    // the game's: a 960-pixel-high view of 10 units

struct Shot {
  int effect;
  const char* what;
  float times[3];  // seconds after the play
  Color color;     // for the effects that take one
  float cellScale; // view size in cells (the game-over bursts are large)
};

const Shot kShots[] = {
    {0, "ball retired", {0.05f, 0.15f, 0.3f}, {0.35f, 0.85f, 1, 1}, 1},
    {1, "game over, not placed", {0.1f, 0.6f, 1.4f}, {}, 2},
    {2, "game over, first", {0.1f, 0.5f, 1.2f}, {}, 2},
    {3, "game over, second", {0.1f, 0.5f, 1.2f}, {}, 2},
    {4, "game over, third", {0.2f, 0.7f, 1.4f}, {}, 2},
    {5, "ball contact", {0.02f, 0.06f, 0.12f}, {}, 0.5f},
    {6, "brick broken", {0.03f, 0.2f, 0.45f}, {0.95f, 0.35f, 0.3f, 1}, 1},
    {7, "gravity brick", {0.1f, 0.4f, 0.7f}, {}, 1},
    {8, "explosive brick", {0.05f, 0.3f, 0.9f}, {}, 1.5f},
};

// One effect alone in a fresh headless engine, from the same seed every time.
struct Stage {
  explicit Stage(float cellScale) {
    renderer = &Renderer::Current();
    renderer->SetOffscreenSize(kCell, kCell);
    GameObject* cam = engine.ActiveScene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 0.5f * kCell * cellScale / kPixelsPerUnit;
    camera->backgroundColor = kBoard;
    player = ParticlesPlayer::Build(engine.ActiveScene(), ParticlesPlayer::LoadGameEffects(), {1, 1, 1, 1, 1, 1, 1, 1, 1});
  }
  void Play(const Shot& s) {
    if (s.effect == 0 || s.effect == 6) {
      player->PlayAndPosition(s.effect, {0, 0, 2}, s.color);
    } else if (s.effect == 5) {
      player->PlayAndPositionAlong(s.effect, {0, -0.1f, 2}, {0, 1});
    } else {
      player->PlayAndPosition(s.effect, {0, 0, 2});
    }
  }
  void RunUntil(double seconds) {
    while (engine.time.time + 1e-9 < seconds) engine.Step();
  }
  ParticleSystem* System(int effect) { return player->gameObject->Child(effect)->Child(0)->GetComponent<ParticleSystem>(); }

  Engine engine;
  Renderer* renderer = nullptr;
  ParticlesPlayer* player = nullptr;
};

TEST(ParticleEffectsPictureTest, EveryEffectShowsAndThenLeavesTheBoardClean) {
  LogCapture log;
  const char* dir = std::getenv("INWARD_WRITE_PICTURES");
  Picture sheet;
  sheet.width = kCell * 3;
  sheet.height = kCell * 9;
  sheet.argb.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0xFF000000u);
  for (const Shot& s : kShots) {
    SCOPED_TRACE(s.what);
    Stage stage(s.cellScale);
    stage.Play(s);
    for (int k = 0; k < 3; ++k) {
      stage.RunUntil(s.times[k]);
      const Picture p = stage.renderer->RenderPicture();
      ASSERT_FALSE(p.Empty());
      const Rect ink = InkBox(p, kBoard);
      EXPECT_GT(ink.width * ink.height, 16) << "nothing drawn at " << s.times[k] << " s";
      for (int row = 0; row < kCell; ++row) {
        for (int x = 0; x < kCell; ++x) {
          sheet.argb[static_cast<std::size_t>(s.effect * kCell + row) * sheet.width + k * kCell + x] = p.At(x, row);
        }
      }
      if (dir) p.SavePng(std::string(dir) + "/effect" + std::to_string(s.effect) + "-" + std::to_string(k) + ".png");
    }
    // The game-over bursts run until the exit button stops them; the others end on their own.
    if (s.effect >= 1 && s.effect <= 4) stage.player->StopOnly(s.effect);
    stage.RunUntil(8);
    EXPECT_FALSE(stage.System(s.effect)->IsAlive());
    EXPECT_EQ(InkBox(stage.renderer->RenderPicture(), kBoard).width, 0) << "particles left behind";
  }
  EXPECT_FALSE(log.Contains("PARTICLE EFFECTS")) << "the shipped effects file has faults";
  if (dir) sheet.SavePng(std::string(dir) + "/particles.png");
}

}  // namespace
}  // namespace inward
