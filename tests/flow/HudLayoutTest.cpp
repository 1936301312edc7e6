// Where the heads-up display sits from 9:16 to 9:21: inside the screen, clear of the board and of
// each other, the pause button inside the launcher's pause corner; and what a turn and the pause
// panel look like. With INWARD_HUD_SHOTS set to a folder the pictures are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "flow/HudTestSupport.h"
#include "game/UiStyle.h"
#include "platform/render/Renderer.h"

namespace inward::test {
namespace {

struct Box {
  std::string name;
  Rect r;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

int Brightness(std::uint32_t argb) { return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)); }

class HudLayoutTest : public HudTest {
protected:
  void Resize(int w, int h) {
    Renderer::Current().SetOffscreenSize(w, h);
    FitCamera();
    engine->Step();
  }
  Rect ScreenRectOf(const Component& c) const { return c.GetComponent<RectTransform>()->ScreenRect(); }
  // The display's widgets as they show in a turn (the turn score and the banner shown).
  std::vector<Box> Widgets() const {
    std::vector<Box> out;
    for (const Ref<UiText>& t : {hud->score, hud->inputScore, hud->showBlock, hud->ballsText, hud->bricksText}) {
      out.push_back({t->gameObject->name, ScreenRectOf(*t)});
    }
    for (const char* caption : {"BallsCaption", "BricksCaption"}) {
      for (const auto& child : hud->gameObject->Children()) {
        if (child->name == caption) {
          out.push_back({caption, ScreenRectOf(*child->GetComponent<UiText>())});
        }
      }
    }
    out.push_back({"PauseButton", ScreenRectOf(*hud->pause)});
    return out;
  }
  // The banner shown again (the resume before hid it), without a new block's fold.
  static void Show(const Ref<UiText>& banner) { banner->gameObject->SetActive(true); }
  void MaybeSave(const Picture& p, const std::string& name) const {
    if (const char* dir = std::getenv("INWARD_HUD_SHOTS")) {
      EXPECT_TRUE(p.SavePng(std::string(dir) + "/" + name));
    }
  }
};

TEST_F(HudLayoutTest, DisplayStaysOnScreenOffTheBoardAndApartFrom916To921) {
  StartGame(true, false);
  hud->ScoreBrick("0012");
  field.launcher->autoDisableObject->SetActive(true);  // AUTO OFF shares the bottom edge
  const struct {
    int w, h;
  } sizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1080, 2520}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Resize(s.w, s.h);
    ASSERT_TRUE(hud->inputScore->gameObject->ActiveSelf());
    ASSERT_TRUE(hud->showBlock->gameObject->ActiveSelf());
    hud->showBlock->text = "BLOCK 100";
    EXPECT_LE(hud->showBlock->PreferredSize().x, ScreenRectOf(*hud->showBlock).width / Renderer::Current().ScreenWidth() * 1080)
        << "a three-digit block fits its box";
    // The board's play area: everything inside the outer walls (4.42 from the centre).
    const float boardTop = ScreenOf({0, 4.42f}).y, boardBottom = ScreenOf({0, -4.42f}).y;
    std::vector<Box> widgets = Widgets();
    for (const Box& b : widgets) {
      SCOPED_TRACE(b.name + " " + Describe(b.r));
      EXPECT_GE(b.r.x, 0);
      EXPECT_GE(b.r.y, 0);
      EXPECT_LE(b.r.x + b.r.width, static_cast<float>(s.w));
      EXPECT_LE(b.r.y + b.r.height, static_cast<float>(s.h));
      EXPECT_TRUE(b.r.y >= boardTop || b.r.y + b.r.height <= boardBottom) << "board between " << boardBottom << " and " << boardTop;
    }
    // The turn score pops to 1.22 about its centre: that still clears the board.
    const Rect turn = ScreenRectOf(*hud->inputScore);
    EXPECT_GE(turn.y + turn.height / 2 - 1.22f * turn.height / 2, boardTop);

    widgets.push_back({"AutoOffButton", ScreenRectOf(*field.launcher->autoDisable)});
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      for (std::size_t j = i + 1; j < widgets.size(); ++j) {
        EXPECT_FALSE(Overlap(widgets[i].r, widgets[j].r)) << widgets[i].name << " " << Describe(widgets[i].r) << " and "
                                                          << widgets[j].name << " " << Describe(widgets[j].r);
      }
    }
    // A press anywhere on the pause button is in the launcher's pause corner, so it never also shoots.
    const Rect pause = ScreenRectOf(*hud->pause);
    for (const Vector2 corner : {Vector2{pause.x, pause.y}, Vector2{pause.x + pause.width, pause.y},
                                 Vector2{pause.x, pause.y + pause.height}, Vector2{pause.x + pause.width, pause.y + pause.height}}) {
      const Vector3 w = camera->ScreenToWorldPoint({corner.x, corner.y, 10});
      EXPECT_LT(w.x, -1.5f);
      EXPECT_GT(w.y, 4.4f);
    }
    // The pause panel's buttons: big, apart, on screen.
    const Rect resume = ScreenRectOf(*hud->unpause), quit = ScreenRectOf(*hud->quit);
    EXPECT_GE(resume.height, 0.13f * static_cast<float>(s.w)) << "a thumb-sized target";
    EXPECT_FALSE(Overlap(resume, quit));
    EXPECT_GT(quit.y, 0);
  }
}

TEST_F(HudLayoutTest, ATurnAndThePausePanelAsThePlayerSeesThem) {
  StartGame(true, false);
  Seconds(2);
  ShootTurn(30);
  for (int f = 0; f < 60 * 3 && hud->scoreTemp == "0"; ++f) engine->Step();
  ASSERT_NE(hud->scoreTemp, "0");
  for (const auto& s : {std::pair{540, 960}, std::pair{1080, 2340}}) {
    const std::string size = std::to_string(s.first) + "x" + std::to_string(s.second);
    SCOPED_TRACE(size);
    Resize(s.first, s.second);
    Show(hud->showBlock);
    const Picture turn = Renderer::Current().RenderPicture();
    ASSERT_FALSE(turn.Empty());
    MaybeSave(turn, "turn-" + size + ".png");
    const Vector2 scoreAt = CentreOf(*hud->score);
    int lit = 0;
    const Rect scoreRect = ScreenRectOf(*hud->score);
    for (float x = scoreRect.x; x < scoreRect.x + scoreRect.width; x += 1) lit += Brightness(turn.AtScreen({x, scoreAt.y})) > 600 ? 1 : 0;
    EXPECT_GT(lit, 0) << "the score's digits are drawn";

    Press(hud->pause);
    ASSERT_TRUE(hud->IsPaused());
    const Picture paused = Renderer::Current().RenderPicture();
    MaybeSave(paused, "pause-" + size + ".png");
    const Vector2 board = ScreenOf({1.2f, -2.6f});
    EXPECT_LT(Brightness(paused.AtScreen(board)), Brightness(turn.AtScreen(board)) / 3 + 10) << "the board is dimmed";
    const std::uint32_t resume = paused.AtScreen(CentreOf(*hud->unpause) + Vector2{0.4f * ScreenRectOf(*hud->unpause).width, 0});
    EXPECT_GT(static_cast<int>(resume & 0xFF), static_cast<int>((resume >> 16) & 0xFF) + 60) << "RESUME is the accent blue";
    hud->Unpause();
  }
}

}  // namespace
}  // namespace inward::test
