// The game-over panel as drawn, at 9:16 and at a tall 9:19.5 phone: every line inside the screen,
// centred, in reading order without overlaps, the exit button clear of the list. With
// INWARD_SHOTS_DIR set, the pictures of the count-up and of the end are written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/GameOverTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace inward::test {
namespace {

// Where the text's own lines lie on screen (its laid-out size inside its rect, by its alignment).
Rect TextBox(UiText* t) {
  const Rect r = t->GetComponent<RectTransform>()->ScreenRect();
  const float k = t->GetComponentInParent<Canvas>()->ScaleFactor();
  const Vector2 size = t->PreferredSize() * k;
  const float x = r.x + (r.width - size.x) / 2;
  const bool top = t->alignment == TextAnchor::UpperCenter;
  const float y = top ? r.y + r.height - size.y : r.y + (r.height - size.y) / 2;
  return {x, y, size.x, size.y};
}

class GameOverPictureTest : public GameOverTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
  void Shot(const std::string& name) {
    const char* dir = std::getenv("INWARD_SHOTS_DIR");
    if (!dir) return;
    const auto [w, h] = GetParam();
    Renderer::Current().RenderPicture().SavePng(std::string(dir) + "/gameover-" + name + "-" + std::to_string(w) + "x" +
                                                std::to_string(h) + ".png");
  }
};

TEST_P(GameOverPictureTest, LinesStayOnScreenCentredAndApart) {
  const auto [w, h] = GetParam();
  Renderer::Current().SetOffscreenSize(w, h);
  nmc->bulletsIncrement = {300, 600, 900, 1200};
  SetTimeTable(900, 700, 500);
  SetLock(WS::totalScoreModeTime, 1480);  // the game is in its mode's total
  Playing(1480, true, false, 6);  // first place, four colours unlocked, ball upgrades on the way
  over->RunGameOver();
  UntilCounting();
  Steps(50);
  Shot("counting");
  UntilExitShows();
  Steps(30);
  Shot("end");

  UiText* lines[] = {over->score, over->highScore, over->actualScore, over->showBulletsIncrement, over->unlockedText};
  Rect previous{0, static_cast<float>(h), 0, 0};
  for (UiText* t : lines) {
    SCOPED_TRACE(t->gameObject->name + " \"" + t->text + "\"");
    ASSERT_TRUE(t->gameObject->ActiveInHierarchy());
    const Rect r = TextBox(t);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, w);
    EXPECT_NEAR(r.x + r.width / 2, w / 2.f, 2) << "centred";
    EXPECT_LE(r.y + r.height, previous.y + 1) << "below the line before, not over it";
    previous = r;
  }
  const Rect bar = over->sliderBulletsIncrement->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(bar.y + bar.height, TextBox(over->actualScore).y);
  EXPECT_GT(bar.y, TextBox(over->showBulletsIncrement).y + TextBox(over->showBulletsIncrement).height);
  const Rect exit = over->exitButton->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GE(exit.y, 0);
  EXPECT_LT(exit.y + exit.height, TextBox(over->unlockedText).y) << "the button is clear of the list";
  // The smallest text is no smaller than UiStyle's floor: 18 px at 540 wide.
  EXPECT_GE(over->unlockedText->fontSize * over->GetComponent<Canvas>()->ScaleFactor(), 18.f * w / 540.f - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameOverPictureTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace inward::test
