// The menu as drawn in the game scene (the background under it), at 9:16, at a 9:19.5 phone and at
// 9:21: the title, the panel in view, the pager and the how-to-play card apart and on screen, the
// other panel nowhere on screen; and in a wide window, letterboxed. With INWARD_SHOTS_DIR set, the
// pictures of both panels, of the swipe half-way and of the wide window are written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/scenes/GameSceneBuilder.h"
#include "field/FieldTestSupport.h"
#include "game/UiStyle.h"
#include "menus/NewMenuControl.h"
#include "menus/NewModeComp.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "toolkit/SteppedAnimators.h"

namespace inward::test {
namespace {

// Buttons are looked up by name first, then other objects of the active scene. A name found
// neither way, or an object without a RectTransform, yields a default Rect instead of a failure.
Rect ScreenRectOf(const std::string& name) {
  Button* b = Button::FindByName(name);
  if (b) return b->GetComponent<RectTransform>()->ScreenRect();
  GameObject* o = Engine::Current().ActiveScene().FindObjectByName(name);
  return o && o->GetComponent<RectTransform>() ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
}

// A rectangle that touches the edge still counts as inside. Here x and y are the lower left corner
// and y grows upwards, as the row checks below rely on.
bool Inside(const Rect& r, int w, int h) { return r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h; }

// Pixels close to a colour (the Hits panel's orange is nowhere else on the menu).
int CountNear(const Picture& p, Color c) {
  int n = 0;
  for (std::uint32_t px : p.argb) {
    // Each pixel packs alpha, red, green and blue from the top byte down; alpha is ignored, and
    // the channels are scaled to 0..1 to compare with a Color.
    const float r = static_cast<float>((px >> 16) & 255) / 255, g = static_cast<float>((px >> 8) & 255) / 255,
                b = static_cast<float>(px & 255) / 255;
    // The tolerance is per channel: 10 steps of 255 (0.039) still match, 11 steps (0.043) do not.
    if (std::abs(r - c.r) < 0.04f && std::abs(g - c.g) < 0.04f && std::abs(b - c.b) < 0.04f) ++n;
  }
  return n;
}

// The parameter is the screen's width and height in pixels. The engine comes from FieldTest; the
// scene and its menu control are filled in by BuildMenu.
class MenuPictureTest : public FieldTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
  void BuildMenu() {
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    options.addSession = false;
    game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    control = game.menu->GetComponent<NewMenuControl>();
    engine->Step();
    // The Mzc values take their number as decimal text, while reachBlockTime is a plain int. They
    // are set in memory only, with no save call.
    Mzc::OperationEqualsInt(WS::m1HighScoreSt, "12840");
    Mzc::OperationEqualsInt(WS::gamesPlayedeModeTime, "17");
    Mzc::OperationEqualsInt(WS::totalScoreModeTime, "48210");
    Mzc::OperationEqualsInt(WS::totalMovesModeTime, "964");
    WS::reachBlockTime = 9;
    Mzc::OperationEqualsInt(WS::m2HighScoreSt, "3075");
    for (Storing_FilePtr* t : {&WS::worldTokenA, &WS::worldTokenB, &WS::worldTokenC, &WS::worldTokenD})
      (*t)->part.bool_value = true;  // the Time panel wears the world-token mark
    // A fixed 90 frames run here, and the assertion below then proves that the slide in has ended,
    // so the first picture shows the menu at rest.
    for (int i = 0; i < 90; ++i) engine->Step();
    ASSERT_FALSE(control->Sliding());
  }
  // Without the variable this returns before rendering, so an ordinary run only does the checks.
  // With it, "time" at 540 by 960 becomes menu-time-540x960.png in that folder.
  void Shot(const std::string& name, int w, int h) {
    const char* dir = std::getenv("INWARD_SHOTS_DIR");
    if (!dir) return;
    Renderer::Current().RenderPicture().SavePng(std::string(dir) + "/menu-" + name + "-" + std::to_string(w) + "x" +
                                                std::to_string(h) + ".png");
  }
  GameScene game;
  NewMenuControl* control = nullptr;
};

TEST_P(MenuPictureTest, RowsStayApartAndOnlyOnePanelIsOnScreen) {
  const auto [w, h] = GetParam();
  // The size is set before the scene is built, so the building and all its frames run at the size
  // under test.
  Renderer::Current().SetOffscreenSize(w, h);
  BuildMenu();
  Shot("time", w, h);
  {
    const Picture p = Renderer::Current().RenderPicture();
    // No pixel of the other panel's accent may show. The count for the panel in view must be above
    // 0, which proves that the picture was drawn and that the colour match works.
    EXPECT_EQ(CountNear(p, ui::hitsAccent), 0) << "nothing of the Hits panel shows beside the Time panel";
    EXPECT_GT(CountNear(p, ui::timeAccent), 0);
  }
  const Rect subtitle = ScreenRectOf("Subtitle"), card = ScreenRectOf("TimePanel"), pager = ScreenRectOf("PageLeft"),
             help = ScreenRectOf("MenuTips"), options = ScreenRectOf("OptionsButton"), title = ScreenRectOf("Title");
  for (const Rect& r : {subtitle, card, pager, help, options}) EXPECT_TRUE(Inside(r, w, h));
  // Each row's lower edge must reach at least the top of the row beneath it, because y grows
  // upwards.
  EXPECT_GE(subtitle.y, card.y + card.height) << "the title's line above the card";
  EXPECT_GE(card.y, pager.y + pager.height) << "the pager below the card";
  EXPECT_GE(pager.y, help.y + help.height) << "the how-to-play card below the pager";
  // One pixel of overlap is allowed between the title and the corner buttons.
  EXPECT_GE(options.y, title.y + title.height - 1) << "the corner buttons above the title";
  EXPECT_NEAR(card.x + card.width / 2, w / 2.f, 1.5f);

  // The swipe half-way, then the Hits panel at rest.
  control->SwitchTowards(true);
  // The strip travels from 0 to -1080 in local units at every screen size, so -540 is half-way.
  // The limit of 40 frames keeps the loop from hanging if the strip never gets there.
  for (int i = 0; i < 40 && game.menu->GetComponentInChildren<AnitransformLight_v003>()->transform->LocalPosition().x > -540;
       ++i)
    engine->Step();
  Shot("halfway", w, h);
  for (int i = 0; i < 60; ++i) engine->Step();
  Shot("hits", w, h);
  const Picture p = Renderer::Current().RenderPicture();
  // The same colour check the other way round: after the swipe the Time panel must have left the
  // screen entirely.
  EXPECT_EQ(CountNear(p, ui::timeAccent), 0) << "nothing of the Time panel shows beside the Hits panel";
  const Rect hits = ScreenRectOf("HitsPanel");
  EXPECT_NEAR(hits.x + hits.width / 2, w / 2.f, 1.5f);

  // The how-to-play card turned to the game's rules.
  ASSERT_TRUE(Button::ClickByName("HelpButton"));
  // No frame is stepped after the click, since the cards change places within the click itself.
  Shot("rules", w, h);
  // The second click turns the card back. Its mode is static and would otherwise carry over into
  // the next size.
  ASSERT_TRUE(Button::ClickByName("HelpButton"));

  // Classic: the starting block greyed out.
  WS::classicMode = true;
  // Setting the flag does not redraw the panel; the refresh takes it up. The flag is static too,
  // so it is cleared again at the end.
  game.hitsPanel->MenuRefresh();
  engine->Step();
  Shot("hits-classic", w, h);
  WS::classicMode = false;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuPictureTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1080, 2520}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence
                           // 540x960 with a plain x.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// This uses the plain FieldTest because a parameterised fixture cannot serve a TEST_F, and the
// window size is fixed here.
TEST_F(FieldTest, MenuInAWideWindowIsLetterboxed) {
  Renderer& r = Renderer::Current();
  r.SetOffscreenSize(1600, 900);
  r.SetMaxAspect(9.f / 16.f);
  GameSceneOptions options;
  options.ignoreSlowStart = true;
  options.addSession = false;
  GameScene game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
  for (int i = 0; i < 90; ++i) engine->Step();
  const Picture p = r.RenderPicture();
  if (const char* dir = std::getenv("INWARD_SHOTS_DIR")) p.SavePng(std::string(dir) + "/menu-wide-1600x900.png");
  ASSERT_EQ(p.width, 1600);
  // At 900 pixels high, 9:16 leaves a screen about 506 wide, so each bar is about 547. The check
  // that follows makes sure there are real bars to sample.
  const int bar = (1600 - r.ScreenWidth()) / 2;
  ASSERT_GT(bar, 100);
  for (int y : {10, 450, 890}) {
    // The samples lie mid-bar near both ends and at the middle of the height. The mask drops
    // alpha, so only the colour has to be black.
    EXPECT_EQ(p.At(bar / 2, y) & 0xFFFFFF, 0u) << "the left bar stays black";
    EXPECT_EQ(p.At(1600 - bar / 2, y) & 0xFFFFFF, 0u) << "the right bar stays black: no Hits panel there";
  }
  const Rect card = game.timePanel->GetComponent<RectTransform>()->ScreenRect();
  // Screen rectangles are measured within the letterboxed area, so the card's centre lies near 253
  // and not near the window's 800.
  EXPECT_NEAR(card.x + card.width / 2, r.ScreenWidth() / 2.f, 1.5f);
  r.SetMaxAspect(0);
}

}  // namespace
}  // namespace inward::test
