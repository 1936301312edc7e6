// The options panel and the achievements list as a player sees them at a 9:16 and a 9:21 screen:
// every button, caption and token on the screen, none over another, CONTINUE at the bottom.
// INWARD_WRITE_PICTURES=DIR also writes the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menus/OptionsTestSupport.h"
#include "platform/io/Settings.h"
#include "game/PlayGames.h"
#include "online/SignInSupport.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace inward::test {
namespace {

class OptionsPictureTest : public OptionsTest {
protected:
  void Write(const std::string& name) const {
    if (const char* dir = std::getenv("INWARD_WRITE_PICTURES")) {
      Renderer::Current().RenderPicture().SavePng(std::string(dir) + "/" + name + ".png");
    }
  }
  struct Placed {
    std::string name;
    Rect rect;
  };
  // Every active rect of the panel that shows something: the buttons, the captions and the tokens.
  std::vector<Placed> Pieces(GameObject* root) const {
    std::vector<Placed> out;
    std::vector<RectTransform*> rects;
    root->GetComponentsInChildren<RectTransform>(rects, false);
    for (RectTransform* r : rects) {
      GameObject* o = r->gameObject;
      if (o == root || o->name == "Text" || o->name == "Title" || o->name == "State") continue;  // inside their owners
      if (o->GetComponent<Button>() || o->GetComponent<UiText>() || o->name.rfind("Token", 0) == 0 ||
          o->name.rfind("Achievement", 0) == 0) {
        out.push_back({o->name, r->ScreenRect()});
      }
    }
    return out;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
  }
  void ExpectLaidOut(GameObject* root, int width, int height) {
    const std::vector<Placed> placed = Pieces(root);
    ASSERT_GT(placed.size(), 10u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const Rect& r = placed[i].rect;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width + 0.5f && r.y + r.height <= height + 0.5f)
          << placed[i].name << " leaves the screen";
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(Overlap(r, placed[j].rect)) << placed[i].name << " over " << placed[j].name;
      }
    }
  }
};

TEST_F(OptionsPictureTest, ThePanelAndTheAchievementsFitTheScreenAt9x16And9x21) {
  Unlock({1, 2, 5, 9});
  SetLock(WS::currentPlusBalls, 3);
  WS::worldTokenA->part.bool_value = WS::worldTokenB->part.bool_value = true;
  WS::worldTokenW->part.bool_value = true;
  Settings::Set("debug.upgradeControls", true);
  Build();
  Settings::Set("debug.upgradeControls", false);
  Press(10);
  Press(11);
  Press(11);
  Press(16);
  Press(4);
  Press(4);
  Press(4);
  // A signed-in player with a bit of everything: counted, unlocked (dated), untouched.
  Settings::Set("services.playerName", "Ann");
  SignInLocally(*engine);
  LocalGameServices::Current().clock = [] { return std::time_t{1798930997}; };  // 2 JAN 2027
  for (int i = 0; i < 3; ++i) PlayGames::AchievementsIncrement(PlayGames::Id("achievement_time_10_games"));
  for (int i = 0; i < 10; ++i) PlayGames::AchievementsIncrement(PlayGames::Id("achievement_hits_10_games"));
  for (int i = 0; i < 27; ++i) PlayGames::AchievementsIncrement(PlayGames::Id("achievement_hits_50_games"));
  PlayGames::AchievementsUnlock(PlayGames::Id("achievement_time_2500_points"));

  struct Screen {
    int width, height;
  };
  for (const Screen s : {Screen{540, 960}, Screen{1080, 2340}}) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    SCOPED_TRACE(size);
    Renderer::Current().SetOffscreenSize(s.width, s.height);
    pieces.upgradeControls->SetActive(true);
    ExpectLaidOut(pieces.panel, s.width, s.height);
    Write("options-debug-" + size);
    pieces.upgradeControls->SetActive(false);
    ExpectLaidOut(pieces.panel, s.width, s.height);
    Write("options-" + size);
    // CONTINUE holds the bottom edge.
    const Rect c = pieces.continueButton->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LT(c.y, s.height * 0.1f);

    Press(6);
    ASSERT_TRUE(pieces.achievementsPanel->ActiveSelf());
    ExpectLaidOut(pieces.achievementsPanel, s.width, s.height);
    Write("achievements-" + size);
    ASSERT_TRUE(pieces.achievementsClose->Click());
    EXPECT_FALSE(pieces.achievementsPanel->ActiveSelf());
  }
}

// A first start: nothing unlocked or earned yet, so the colour and extra-ball buttons show that they
// take no press: their faces are fainter than the others'.
TEST_F(OptionsPictureTest, OnAFirstStartTheButtonsWithNothingToChooseLookDisabled) {
  Build();
  Renderer::Current().SetOffscreenSize(540, 960);
  const Picture p = Renderer::Current().RenderPicture();
  Write("options-first-start-540x960");
  const auto face = [&](int button) {
    const Rect r = OptionButton(button)->GetComponent<RectTransform>()->ScreenRect();
    const std::uint32_t argb = p.AtScreen({r.x + 14, r.y + r.height / 2});
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
  };
  for (int disabled : {10, 11, 16}) EXPECT_LT(face(disabled), face(4) - 20) << disabled;
}

}  // namespace
}  // namespace inward::test
