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
#include "platform/services/GameServices.h"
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

TEST_F(AchievementsViewTest, RowsShowLockedProgressOrUnlockedFromTheReports) {
  auto* view = engine.ActiveScene().CreateObject("View")->AddComponent<AchievementsView>();
  const AchievementEntry games{"achievement_time_10_games", "Ten", "", 10};
  const AchievementEntry points{"achievement_time_2500_points", "Points", "", 0};
  GameServices& gs = GameServices::Current();
  EXPECT_EQ(view->StateOf(games), "LOCKED");
  EXPECT_EQ(view->StateOf(points), "LOCKED");
  for (int i = 0; i < 3; ++i) gs.IncrementAchievement(games.id, 1);
  gs.IncrementEvent(points.id, 5);  // an event of the same name is not the achievement
  EXPECT_EQ(view->StateOf(games), "3/10");
  EXPECT_EQ(view->StateOf(points), "LOCKED");
  gs.IncrementAchievement(games.id, 7);
  gs.UnlockAchievement(points.id);
  EXPECT_EQ(view->StateOf(games), "UNLOCKED");
  EXPECT_EQ(view->StateOf(points), "UNLOCKED");
  // The signed-in profile answers in place of this run's reports.
  view->progress = [](const AchievementEntry&) { return 0; };
  EXPECT_EQ(view->StateOf(games), "LOCKED");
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
