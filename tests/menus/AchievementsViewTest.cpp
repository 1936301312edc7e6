// The achievements list: the authored list and the state each row shows from what the game
// services were told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "menus/AchievementsView.h"
#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "game/PlayGames.h"
#include "online/SignInSupport.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/StateTestSupport.h"

namespace inward::test {
namespace {

class AchievementsViewTest : public SaveFolderTest {
protected:
  Engine engine;
};

TEST_F(AchievementsViewTest, TheShippedListNamesEachAchievementOnceWithItsSteps) {
  const std::vector<AchievementEntry> list = AchievementsView::LoadList();
  ASSERT_EQ(list.size(), 14u);
  std::set<std::string> ids;
  const std::regex games("achievement_(time|hits)_(\\d+)_games");
  for (const AchievementEntry& e : list) {
    EXPECT_TRUE(ids.insert(e.id).second) << e.id << " twice";
    EXPECT_FALSE(e.title.empty()) << e.id;
    std::smatch m;
    // A games counter takes as many steps as its name says; the others unlock at once.
    EXPECT_EQ(e.steps, std::regex_match(e.id, m, games) ? std::stoi(m[2]) : 0) << e.id;
  }
  EXPECT_TRUE(ids.count("achievement_unlock_all_colors"));
}

// The rows read the signed-in local profile, under each entry's id of the settings.
TEST_F(AchievementsViewTest, RowsShowLockedProgressOrUnlockedWithTheDateFromTheProfile) {
  auto* view = engine.ActiveScene().CreateObject("View")->AddComponent<AchievementsView>();
  view->entries = {{"achievement_time_10_games", "Ten", "", 10}, {"achievement_time_2500_points", "Points", "", 0}};
  const AchievementEntry& games = view->entries[0];
  const AchievementEntry& points = view->entries[1];
  auto* row = engine.ActiveScene().CreateObject("Row");
  view->states = {row->AddComponent<UiText>(), row->CreateChild("S")->AddComponent<UiText>()};
  GameObject* track = row->CreateChild("Track");
  view->bars = {track->CreateChild("Fill")->AddComponent<UiImage>(), nullptr};
  view->playerLine = row->CreateChild("P")->AddComponent<UiText>();
  Settings::Set("services.playerName", "<b>Ann</b>");
  view->Refresh();
  EXPECT_EQ(view->playerLine->text, "NOT SIGNED IN");
  EXPECT_EQ(view->StateOf(games), "LOCKED");
  EXPECT_FALSE(track->ActiveSelf()) << "no bar before the first step";

  SignInLocally(engine);
  std::time_t now = 1798930997;  // 2027-01-02T23:03:17Z
  LocalGameServices::Current().clock = [&] { return now; };
  const std::string gamesId = PlayGames::Id(games.id), pointsId = PlayGames::Id(points.id);
  for (int i = 0; i < 3; ++i) PlayGames::AchievementsIncrement(gamesId);
  PlayGames::IncrementEvent(pointsId);  // refused: not an event of the service
  view->Refresh();
  EXPECT_EQ(view->StateOf(games), "3/10");
  EXPECT_FLOAT_EQ(view->bars[0]->fillAmount, 0.3f);
  EXPECT_TRUE(track->ActiveSelf());
  EXPECT_EQ(view->StateOf(points), "LOCKED");
  EXPECT_EQ(view->DateOf(games), "");
  EXPECT_EQ(view->playerLine->text, "<b>Ann</b>  \u00b7  0 OF 2 UNLOCKED");
  EXPECT_FALSE(view->playerLine->richText) << "a name is not markup";

  for (int i = 0; i < 9; ++i) PlayGames::AchievementsIncrement(gamesId);  // two past the total
  PlayGames::AchievementsUnlock(pointsId);
  now += 40 * 86400;
  PlayGames::AchievementsUnlock(pointsId);  // again, later: the first date stays
  view->Refresh();
  EXPECT_EQ(view->StateOf(games), "UNLOCKED");
  EXPECT_EQ(LocalGameServices::Current().Achievement(gamesId).steps, 10);
  EXPECT_EQ(view->DateOf(games), "2 JAN 2027");
  EXPECT_EQ(view->DateOf(points), "2 JAN 2027");
  EXPECT_NE(view->states[1]->text.find("2 JAN 2027"), std::string::npos) << view->states[1]->text;
  EXPECT_FALSE(track->ActiveSelf()) << "done: the date in place of the bar";
  EXPECT_EQ(view->playerLine->text, "<b>Ann</b>  \u00b7  2 OF 2 UNLOCKED");
}

TEST_F(AchievementsViewTest, DatesReadAsDayMonthYearAndOthersAsNothing) {
  const struct {
    const char* iso;
    const char* shown;
  } cases[] = {{"2027-01-02T23:03:17Z", "2 JAN 2027"}, {"1999-12-31T00:00:00Z", "31 DEC 1999"},
               {"2027-01-02", "2 JAN 2027"},           {"", ""},
               {"2027-13-02T00:00:00Z", ""},           {"2027-1-2T00:00:00Z", ""},
               {"yesterday", ""},                      {"2027-00-10", ""}};
  for (const auto& c : cases) EXPECT_EQ(AchievementsView::DateText(c.iso), c.shown) << c.iso;
}

TEST_F(AchievementsViewTest, AListThatCannotBeUsedIsLoggedAndGivesNoRows) {
  const std::string bad = (root / "achievements.json").string();
  for (const char* text : {"not json", "{\"achievements\": 3}", "{\"achievements\": [{\"id\": \"a\"}]}",
                           "{\"achievements\": [{\"id\": \"a\", \"title\": \"A\", \"steps\": -1}]}"}) {
    std::ofstream(bad, std::ios::trunc) << text;
    LogCapture log;
    EXPECT_TRUE(AchievementsView::LoadList(bad).empty()) << text;
    EXPECT_TRUE(log.Contains("ACHIEVEMENTS LIST")) << text;
  }
}

}  // namespace
}  // namespace inward::test
