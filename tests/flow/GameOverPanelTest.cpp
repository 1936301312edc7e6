// Game over through the engine: the top-three update, the place and caption, achievements, the
// count-up with its ball upgrades (skip and classic included), the colour unlocks per block, and
// the way back to the menu; with the faults this panel guards against (a count-up that passes the
// score, an upgrade level that will not store, a lock that outlives its sequence).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/GameOverTestSupport.h"
#include "platform/io/Debug.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "game/PlayGames.h"
#include "online/SignInSupport.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiImage.h"
#include "shooting/NewCenterThrow.h"

namespace inward::test {
namespace {

// ---------------------------------------------------------------- top three

TEST_F(GameOverTest, TopThreeInsertionKeepsOnePlacePerGameAndSurvivesARelaunch) {
  // One case is one game: the table is set to before, the scores in updates are fed in one by one,
  // then after and place are checked. Place 0 means the game is not in the table.
  struct Case {
    const char* what;
    std::vector<int> before;
    std::vector<int> updates;  // the running score at each update of one game
    std::vector<int> after;
    int place;
  };
  // The last case shows why a game's earlier entry has to be taken out. 750 gives 900, 800, 750
  // and 850 gives 900, 850, 800. For 1200 the 850 goes and 800 stays third; left in, 850 would
  // hold a second place for the same game.
  const Case cases[] = {
      {"first game ever", {0, 0, 0}, {50}, {50, 0, 0}, 1},
      {"not placed", {900, 800, 700}, {600}, {900, 800, 700}, 0},
      {"equal to the third keeps both, one place each", {900, 800, 700}, {700}, {900, 800, 700}, 3},
      {"ties with the first", {500, 500, 400}, {500}, {500, 500, 500}, 1},
      {"across two blocks: 750, then 820", {900, 800, 700}, {750, 820}, {900, 820, 800}, 2},
      {"the same score at the next block and at game over", {900, 800, 700}, {750, 750, 750}, {900, 800, 750}, 3},
      {"climbing to the top", {900, 800, 700}, {750, 850, 1200}, {1200, 900, 800}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetTimeTable(c.before[0], c.before[1], c.before[2]);
    SetLock(WS::m2HighScoreSt, 5);  // the other mode's table is not touched
    Playing(0, true);
    for (int s : c.updates) {
      Reaches(s);
      // Called after every score change, so repeated calls within one game must replace its entry
      // and not add another.
      over->InputHighScores();
    }
    // The place is read after the last update, because a climbing game passes through several
    // places (3, 2, then 1) and the final one counts.
    over->DetectHighScoreValue();
    EXPECT_EQ(TimeTable(), c.after);
    EXPECT_EQ(GameOverPanel::highScoreValue, c.place);
    // The last score is kept for an unplaced game too, such as the 600 that leaves the table
    // unchanged.
    EXPECT_EQ(WS::lastScore, c.updates.back());
    EXPECT_EQ(LockValue(WS::m2HighScoreSt), 5);
  }

  // The table is in the lock file.
  Relaunch();
  // The locks are loaded again after the relaunch, so the table compared below comes from the
  // file.
  LoadGameLocks();
  // These are the scores left by the last case above; adding or reordering cases changes what is
  // expected here.
  EXPECT_EQ(TimeTable(), (std::vector<int>{1200, 900, 800}));
}

TEST_F(GameOverTest, PlaceLineAndCaptionFollowThePlace) {
  // The table is 900, 800, 700 in each case. Each place has its own pair of colour frames,
  // starting at twice the place less one: place 2 starts at 2 and place 3 at 4. An unplaced score
  // takes the last pair, 6 and 7.
  const struct {
    int score, place;
    const char* caption;
    const char* placeLine;
    FramesRange range;
  } cases[] = {{1000, 1, "HIGH SCORE", "1ST PLACE", {0, 1}},
               {850, 2, "HIGH SCORE", "2ND PLACE", {2, 3}},
               {750, 3, "HIGH SCORE", "3RD PLACE", {4, 5}},
               {600, 0, "SCORE", "", {6, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    SetTimeTable(900, 800, 700);
    Playing(c.score, true);
    // The line is emptied so that a place text from the previous case cannot pass for this one's.
    over->highScore->text.clear();
    over->RunGameOver();
    UntilCounting();
    EXPECT_EQ(GameOverPanel::highScoreValue, c.place);
    EXPECT_EQ(over->score->text, c.caption);
    EXPECT_EQ(over->highScore->text, c.placeLine);
    EXPECT_EQ(over->highScoreColors->animateFramesRange.x, c.range.x);
    EXPECT_EQ(over->highScoreColors->animateFramesRange.y, c.range.y);
    EXPECT_EQ(over->showScores, c.place > 0);
    EXPECT_EQ(over->highScore->gameObject->ActiveSelf(), c.place > 0);
    EXPECT_TRUE(over->score->gameObject->ActiveSelf());
    // With no place line above it the score sits at a different height, so the position depends on
    // the place too.
    EXPECT_FLOAT_EQ(over->actualScore->transform->LocalPosition().y,
                    c.place > 0 ? over->scoreYPosition : over->scoreYPositionFail);
    EXPECT_FALSE(field.hud->gameObject->ActiveSelf()) << "the heads-up display is hidden";
    // Setting the flag directly cuts the count-up short; the texts have been checked by now and
    // only the way out is left.
    over->skipping = true;
    UntilExitShows();
    over->GoingToMenu();
    Steps(60);
    // A game over is ignored while the lock is held, so the next case would test nothing if this
    // one had not let go.
    ASSERT_FALSE(over->lockedGameOver);
  }
}

// ---------------------------------------------------------------- achievements and analytics

// What game over reports, through the checked path to the signed-in local profile: one table of
// scores, each ended in both modes; then the same game offline and signed out, which reports nothing.
TEST_F(GameOverTest, AchievementsAtTheThresholdsAndNoneBelow100) {
  // The player must be signed in before the first game over, since a signed-out one reports
  // nothing.
  SignInLocally(*engine);
  using K = GameServices::Kind;
  // Turns the short names into the service's ids, which is the form the reported entries carry.
  const auto ids = [](std::vector<std::string> names) {
    for (std::string& n : names) n = PlayGames::Id(n);
    return names;
  };
  // Each finished game of 100 points or more adds one step to every counter of its mode. The lists
  // are compared in order, so this order must match the order of the reports.
  const std::vector<std::string> timeGames = ids({"achievement_time_10_games", "achievement_time_50_games",
                                                  "achievement_time_100_games", "achievement_time_1000_games"});
  // Hits has three counters where Time has four: there is none for 1000 games.
  const std::vector<std::string> hitsGames =
      ids({"achievement_hits_10_games", "achievement_hits_50_games", "achievement_hits_100_games"});
  // The scores sit on both sides of the limits, and a limit itself counts: 4999 unlocks only the
  // 2500 achievement, 5000 unlocks that and its own. Lower achievements are reported again with
  // each higher score.
  const struct {
    int score;
    std::vector<std::string> unlocked;  // "MODE" stands for time or hits
  } cases[] = {
      {99, {}},
      {100, {}},
      {2500, {"2500"}},
      {4999, {"2500"}},
      {5000, {"2500", "5000"}},
      {9999, {"2500", "5000"}},
      {10000, {"2500", "5000", "10000"}},
  };
  // Both reporting lists keep growing through the test. The first number marks where the new
  // reports begin, the second is the expected count of analytics events, and the array counts the
  // games per mode that earn steps.
  std::size_t seen = 0, events = 0;
  int counted[2] = {0, 0};
  // Ends one game in block 4 and returns only the increments and unlocks which that game over
  // added.
  const auto endGame = [&](bool timeMode, int score) {
    Playing(score, timeMode, false, 4);
    over->RunGameOver();
    std::vector<std::string> increments, unlocks;
    const auto& reported = GameServices::Current().Reported();
    for (std::size_t i = seen; i < reported.size(); ++i) {
      if (reported[i].kind == K::IncrementAchievement) {
        EXPECT_EQ(reported[i].steps, 1);
        increments.push_back(reported[i].id);
      }
      if (reported[i].kind == K::UnlockAchievement) unlocks.push_back(reported[i].id);
    }
    // Moved up to the end of the list before the repeated call below, so that any report from that
    // call shows as a difference.
    seen = reported.size();
    const auto& sent = Analytics::Current().Sent();
    // One event per game over, whatever the score. The offline and signed-out rounds use this
    // check too, so analytics does not depend on the player or the connection.
    EXPECT_EQ(sent.size(), ++events);
    EXPECT_EQ(sent.back().name, "ReachedLevel");
    EXPECT_EQ(std::get<int>(sent.back().entries.at(0).value), 4);
    over->RunGameOver();  // a second call while locked does nothing
    EXPECT_EQ(GameServices::Current().Reported().size(), seen);
    over->gameObject->SetActive(false);  // hidden before the menu: the lock goes with it
    return std::pair{increments, unlocks};
  };
  for (const auto& c : cases) {
    for (const bool timeMode : {true, false}) {
      const std::string mode = timeMode ? "time" : "hits";
      SCOPED_TRACE(std::to_string(c.score) + " " + mode);
      const auto [increments, unlocks] = endGame(timeMode, c.score);
      std::vector<std::string> expected;
      for (const std::string& points : c.unlocked) expected.push_back(PlayGames::Id("achievement_" + mode + "_" + points + "_points"));
      EXPECT_EQ(increments, c.score < 100 ? std::vector<std::string>{} : (timeMode ? timeGames : hitsGames));
      EXPECT_EQ(unlocks, expected);
      // Six of the seven scores reach 100, so each mode ends with 6 games counted.
      if (c.score >= 100) ++counted[timeMode ? 0 : 1];
    }
  }
  // The profile holds the steps (up to each total) and the unlocks.
  engine->Step();
  const LocalGameServices& profile = LocalGameServices::Current();
  EXPECT_EQ(profile.Achievement(timeGames[0]).steps, counted[0]);
  // The third Hits counter has the same 6 steps as the first would, because each game advances all
  // of them together.
  EXPECT_EQ(profile.Achievement(hitsGames[2]).steps, counted[1]);
  EXPECT_TRUE(profile.Achievement(timeGames[0]).unlocked.empty()) << "6 of 10";
  for (const char* name : {"achievement_time_10000_points", "achievement_hits_10000_points"})
    EXPECT_FALSE(profile.Achievement(PlayGames::Id(name)).unlocked.empty()) << name;
  // A file that cannot be read becomes empty text, so the search below fails the test with a
  // message.
  const std::string file = Files::ReadText(LocalGameServices::FilePath()).value_or("");
  EXPECT_NE(file.find(PlayGames::Id("achievement_hits_5000_points")), std::string::npos) << file;

  // Offline with a signed-in player, then signed out on line: nothing is sent, nothing kept.
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "signed out");
    Settings::Set("services.reachable", offline ? "false" : "true");
    // The player is removed only in the second round. Removing it earlier would leave the offline
    // round unable to show that the connection alone stops the reports.
    if (!offline) GameServices::Current().SetLocalPlayer({});
    const std::string before = LocalGameServices::ToJson(profile.CurrentProfile());
    for (const bool timeMode : {true, false}) {
      // 10000 points would report every counter and all three score achievements if the player
      // were signed in and on line.
      const auto [increments, unlocks] = endGame(timeMode, 10000);
      EXPECT_TRUE(increments.empty());
      EXPECT_TRUE(unlocks.empty());
    }
    // The profile gets a frame to take in anything reported, as in the signed-in part, before it
    // is compared with the earlier copy.
    engine->Step();
    EXPECT_EQ(LocalGameServices::ToJson(profile.CurrentProfile()), before);
  }
}

// ---------------------------------------------------------------- count-up and ball upgrades

TEST_F(GameOverTest, CountUpShowsFourDigitsFromZeroToTheScore) {
  Playing(7, true);
  over->RunGameOver();
  UntilCounting();
  // The padded zero is on show from the start of counting, and the two buttons swap only at its
  // end: skip during the count, exit after it.
  EXPECT_EQ(over->actualScore->text, "0000");
  EXPECT_TRUE(over->skippingButton->gameObject->ActiveSelf());
  EXPECT_FALSE(over->exitButton->gameObject->ActiveSelf());
  UntilExitShows();
  EXPECT_EQ(over->actualScore->text, "0007");
  EXPECT_FALSE(over->skippingButton->gameObject->ActiveSelf());
  EXPECT_TRUE(over->scoreColors->playStart) << "the colours play once the count-up is over";
  EXPECT_EQ(over->scoreColors->currentAnimation, 1);
}

TEST_F(GameOverTest, PastFiveHundredWithNothingUnlockedTheListHintsSkipUntilTheEnd) {
  Playing(2000, true, false, 1);  // Time block 1: nothing to unlock
  over->RunGameOver();
  UntilCounting();
  // The hint depends on the count on show and not on the final score, so the text stays empty up
  // to 499 even though the game made 2000.
  while (over->currentScore <= 499) {
    EXPECT_EQ(over->unlockedText->text, "");
    engine->Step();
  }
  EXPECT_EQ(over->unlockedText->text, "Skip");
  // The text is set whether or not it is shown, so only its look depends on the toss and both
  // outcomes pass.
  if (over->unlockedText->gameObject->ActiveSelf()) {  // the coin toss showed it: faint, unanimated
    EXPECT_FLOAT_EQ(over->unlockedText->color.a, 0.188f);
    EXPECT_FALSE(over->unlockedColors->IsEnabled());
  }
  UntilExitShows();
  EXPECT_EQ(over->unlockedText->text, "") << "nothing was unlocked";
}

TEST_F(GameOverTest, CountUpDurationsAreShortForSmallScoresAndAtMostFourSeconds) {
  // The limits must rise, because a score takes the duration of the first limit that holds it. A
  // limit includes its own value: 50 still takes 0.6 s and 51 takes 0.8 s. Scores beyond the last
  // limit keep the longest duration.
  const GameOverBuilder::Content shipped = GameOverBuilder::Content::LoadShipped();
  EXPECT_TRUE(std::is_sorted(shipped.waitingList.begin(), shipped.waitingList.end()));
  for (float d : shipped.waitingDuration) EXPECT_TRUE(d > 0 && d <= 4.f) << d;
  const struct {
    int score;
    float seconds;
  } cases[] = {{7, 0.6f}, {50, 0.6f}, {51, 0.8f}, {1000, 2.0f}, {6000, 3.4f}, {6001, 3.7f}, {9999, 3.7f}, {10000, 4.0f}, {250000, 4.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(over->CountUpDuration(c.score), c.seconds) << c.score;
  // With all durations zero the result is still above zero, so the count-up has some time to run
  // in.
  over->waitingDuration.fill(0);
  EXPECT_FLOAT_EQ(over->CountUpDuration(100), 0.001f) << "no usable duration";
}

// What one count-up left behind: the plus signs on show, the level in the lock, and the frames
// from the start of counting until the exit button appeared.
struct UpgradeRun {
  std::string plus;
  int level;
  int framesCounting;
};

class GameOverUpgradeTest : public GameOverTest {
protected:
  // A game of `score` with earlier totals of `before`, through the count-up; skip pressed after
  // `skipAfter` frames of counting (never when negative).
  UpgradeRun Run(int score, int before, bool classic, int skipAfter = -1) {
    SetLock(WS::totalScoreModeTime, before + score);  // the HUD has folded this game into its mode's total
    Playing(score, true, classic);
    over->RunGameOver();
    UntilCounting();
    int frames = 0;
    // 900 frames are 15 s at 60 a second, well above the 4 s limit of the shipped durations; the
    // bound ends the loop if the exit button does not appear.
    for (; frames < 900 && !over->exitButton->gameObject->ActiveSelf(); ++frames) {
      // The click comes before the step, so a value of 3 presses skip after three counted frames.
      // A negative value matches no frame.
      if (frames == skipAfter) over->skippingButton->Click();
      engine->Step();
    }
    return {over->showBulletsIncrement->text, LockValue(WS::currentPlusBalls), frames};
  }
};

TEST_F(GameOverUpgradeTest, CountUpAwardsOnePlusPerLevelReachedAndStoresTheLevel) {
  // Each entry is the further score needed for the next level, so the levels begin at totals of
  // 100, 300, 600 and 1000. A total of 350 gives level 2, and 150 + 450 = 600 is just enough for
  // level 3.
  nmc->bulletsIncrement = {100, 200, 300, 400};
  // A plus stands for one rise noticed by the count-up, not for one level. Counting through 100
  // and 300 shows two; a skip from 0 straight to level 3 shows one.
  const struct {
    const char* what;
    int score, before;
    bool classic;
    int skipAfter;
    const char* plus;
    int level;
  } cases[] = {
      {"two thresholds passed while counting", 350, 0, false, -1, "++", 2},
      {"none reached", 90, 0, false, -1, "", 0},
      {"earlier games count: from level 1 to 3", 450, 150, false, -1, "++", 3},
      {"skip: the final level in one step, one +", 650, 0, false, 3, "+", 3},
      {"classic: the count-up ends at once, one +", 350, 0, true, -1, "+", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The total is set without this game's score so that the level stored two lines on is the one
    // held before it: 150 gives level 1, and the count-up then earns only levels 2 and 3. Run adds
    // the score to the total afterwards.
    SetLock(WS::totalScoreModeTime, c.before);
    nmc->UpdateScoreForUpgrading(0);
    SetLock(WS::currentPlusBalls, nmc->ReceiveUpgradeValue(0).z);  // the level the earlier games gave
    const UpgradeRun r = Run(c.score, c.before, c.classic, c.skipAfter);
    EXPECT_EQ(r.plus, c.plus);
    EXPECT_EQ(r.level, c.level);
    if (c.classic || c.skipAfter >= 0) {
      // For the skip at frame 3 this allows 7 frames, and for classic, where the value is -1, it
      // allows 3.
      EXPECT_LE(r.framesCounting, c.skipAfter + 4) << "ends on the next step";
    }
    // Cutting the count short must still leave the whole score on show.
    EXPECT_EQ(over->actualScore->text, StringEx::Padded(c.score, 4));
    over->GoingToMenu();
    Steps(60);
  }
  Relaunch();
  LoadGameLocks();
  // The classic case runs last and leaves level 2; a new case after it changes this number.
  EXPECT_EQ(LockValue(WS::currentPlusBalls), 2) << "the level is in the lock file";
}

TEST_F(GameOverUpgradeTest, TheCountNeverPassesTheScoreNorUpgradesBeyondIt) {
  // The timer's last unfinished reading passes 1; a step just above the score would be earned by
  // the overshoot (and taken back, with another "+", at the next game over).
  over->waitingDuration.fill(0.31f);
  // At 60 frames a second 0.31 s is 18.6 frames, so the 19th would read about 1.02 and show 1021
  // points if it were not held back. The first upgrade lies at 1001, one point past the total, so
  // any excess would earn it.
  nmc->bulletsIncrement = {1001, 5000};
  SetLock(WS::currentPlusBalls, 0);
  SetLock(WS::totalScoreModeTime, 1000);
  Playing(1000, true);
  over->RunGameOver();
  UntilCounting();
  int highest = 0;
  for (int i = 0; i < 300 && !over->exitButton->gameObject->ActiveSelf(); ++i) {
    engine->Step();
    // The text is sampled at every frame because an excess shown for a single frame would be gone
    // by the end.
    highest = std::max(highest, Mzc::ToInt(over->actualScore->text));
  }
  EXPECT_EQ(highest, 1000);
  EXPECT_EQ(over->showBulletsIncrement->text, "");
  EXPECT_EQ(LockValue(WS::currentPlusBalls), 0);
}

TEST_F(GameOverUpgradeTest, ALevelThatCannotBeStoredIsAwardedOnce) {
  nmc->bulletsIncrement = {100, 200, 300, 400};
  WS::currentPlusBalls.reset();  // not loaded: every store of the level fails
  // Has to exist before the run, since the message is logged while the count-up awards its levels.
  LogCapture log;
  const UpgradeRun r = Run(350, 0, false);
  // The panel has to remember the level it has awarded. Comparing with the stored one at each step
  // would find the same rise again and add a plus every time.
  EXPECT_EQ(r.plus, "++");
  EXPECT_TRUE(log.Contains("WAS NOT STORED"));
}

TEST_F(GameOverUpgradeTest, ALevelAboveWhatTheScoresGiveIsNotCelebrated) {
  nmc->bulletsIncrement = {100, 200, 300, 400};
  SetLock(WS::currentPlusBalls, 3);  // e.g. from a cloud copy; the totals give level 0
  const UpgradeRun r = Run(350, 0, false);
  // This game is the whole total, so the count starts from level 0. It then passes 100 and 300,
  // which gives the two signs.
  EXPECT_EQ(r.plus, "++") << "the drop to 0 shows nothing; the way back up shows two";
  EXPECT_EQ(r.level, 2) << "the level follows the scores, as stored values do";
}

TEST_F(GameOverUpgradeTest, WithoutAMenuControllerTheStoredLevelIsLeftAlone) {
  // The controller is removed from the shared references as well as from the panel, so neither
  // path leads to one.
  field.reference->Set(REF::menuControl, nullptr);
  over->nmc = nullptr;
  SetLock(WS::currentPlusBalls, 4);
  const UpgradeRun r = Run(350, 0, false);
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.plus, "");
}

// ---------------------------------------------------------------- colour unlocks

TEST_F(GameOverTest, ColourUnlocksPerTrackAndBlock) {
  // Flags are those set by a single call on a fresh save, and they add up with the block: track 0
  // gains one at blocks 2, 3, 5 and 6. Block 13 gives nothing, not even the earlier colours, and
  // track 3 has none.
  const struct {
    int track, block;
    std::vector<int> flags;
    const char* text;
  } cases[] = {
      {0, 1, {}, ""},
      {0, 2, {1}, "Unlocked:\nSky"},
      {0, 3, {1, 2}, "Unlocked:\nSky\nMint"},
      {0, 4, {1, 2}, "Unlocked:\nSky\nMint"},
      {0, 5, {1, 2, 3}, "Unlocked:\nSky\nMint\nLemon"},
      {0, 6, {1, 2, 3, 4}, "Unlocked:\nSky\nMint\nLemon\nCoral"},
      {0, 12, {1, 2, 3, 4}, "Unlocked:\nSky\nMint\nLemon\nCoral"},
      {0, 13, {}, ""},
      {1, 0, {}, ""},
      {1, 1, {5}, "Unlocked:\nAmber"},
      {1, 3, {5, 6}, "Unlocked:\nAmber\nRose"},
      {1, 4, {5, 6, 7}, "Unlocked:\nAmber\nRose\nLime"},
      {1, 5, {5, 6, 7, 8}, "Unlocked:\nAmber\nRose\nLime\nLavender"},
      {1, 13, {}, ""},
      {2, 2, {}, ""},
      {2, 3, {9}, "Unlocked:\nGold"},
      {2, 12, {9, 10}, "Unlocked:\nGold\nRuby"},
      {3, 5, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.track) + "/" + std::to_string(c.block));
    Relaunch();
    // The file must go before the start-up load below. Otherwise the colours of the previous case
    // would count as already unlocked and be missing from the list.
    std::filesystem::remove(Save("stored_data.infovalues"));
    StoredColorsData::ResetForTesting();
    StoredColorsData::RunAtStart();
    StoredColorsData::currentValuesUnlocking = {c.track, c.block};
    // The same panel serves all cases and this method is called directly, so its flag and text are
    // cleared by hand.
    over->unlocked = false;
    over->unlockedText->text.clear();
    over->ColorsUnlocking();
    EXPECT_EQ(over->unlockedText->text, c.text);
    EXPECT_EQ(over->unlocked, !c.flags.empty());
    // What the file holds after a relaunch: the new flags, or nothing saved at all.
    EXPECT_EQ(Has("stored_data.infovalues"), !c.flags.empty());
    // Memory is reset and loaded again, so the flags checked below are those that were saved.
    Relaunch();
    StoredColorsData::ResetForTesting();
    StoredColorsData::RunAtStart();
    for (int f = 0; f < StoredColorsData::colorCount; ++f) {
      // Flag 0 is the colour available from the start; it is expected even where nothing was
      // unlocked.
      const bool want = f == 0 || std::find(c.flags.begin(), c.flags.end(), f) != c.flags.end();
      EXPECT_EQ(StoredColorsData::colorsEnabled[static_cast<std::size_t>(f)], want) << "flag " << f;
    }
  }
}

TEST_F(GameOverTest, ColoursUnlockOnceAndTheLastOneEarnsAllColours) {
  SignInLocally(*engine);
  // Counts how often the achievement was reported, so a second report would show as well as a
  // missing one.
  auto allColours = [] {
    int n = 0;
    for (const auto& r : GameServices::Current().Reported()) n += r.id == PlayGames::Id("achievement_unlock_all_colors") ? 1 : 0;
    return n;
  };
  // This unlocks flags 1 to 4 and the next call 5 to 8. Track 0 at block 12 then finds its four
  // already set, and track 2 at block 4 adds the last two, 9 and 10, which completes the set.
  StoredColorsData::currentValuesUnlocking = {0, 6};
  over->ColorsUnlocking();
  StoredColorsData::currentValuesUnlocking = {1, 5};
  over->unlocked = false;
  over->ColorsUnlocking();
  StoredColorsData::currentValuesUnlocking = {0, 12};
  over->unlocked = false;
  over->unlockedText->text.clear();
  over->ColorsUnlocking();
  EXPECT_EQ(over->unlockedText->text, "") << "nothing new: no list";
  EXPECT_EQ(allColours(), 0);
  StoredColorsData::currentValuesUnlocking = {2, 4};
  over->ColorsUnlocking();
  EXPECT_EQ(over->unlockedText->text, "Unlocked:\nGold\nRuby");
  EXPECT_EQ(over->unlockedText->color, StoredColorsData::colorSource.classic[1].color);
  EXPECT_EQ(allColours(), 1) << "every colour the table gives is unlocked";
}

// ---------------------------------------------------------------- back to the menu

TEST_F(GameOverTest, ExitReturnsToTheMenuAndTheNextGameCanEndAgain) {
  GameObject* menuThing = field.root->CreateChild("MenuThing");
  menuThing->SetActive(false);
  main->showMenu = {menuThing};
  main->showGame = {field.grid->gameObject, field.hud->gameObject};
  Playing(420, false);
  over->RunGameOver();
  EXPECT_TRUE(over->lockedGameOver);
  EXPECT_TRUE(over->gameObject->ActiveSelf());
  // Brick building and shooting both stop as the panel opens, so the board cannot change behind
  // it.
  EXPECT_TRUE(field.generator->stopProcess);
  EXPECT_FALSE(field.launcher->IsEnabled());
  UntilExitShows();
  EXPECT_TRUE(over->exitButton->Click());
  EXPECT_FALSE(over->exitButton->gameObject->ActiveSelf());
  // The board and the score are cleared at the click, while the panel is still open, and not when
  // the menu appears.
  EXPECT_EQ(field.hud->score->text, "0000");
  EXPECT_EQ(field.grid->CountTotalBricks(), 0);
  EXPECT_TRUE(over->lockedGameOver) << "until the panel is back at the menu";
  Steps(45);  // 0.75 s
  EXPECT_FALSE(over->lockedGameOver);
  EXPECT_FALSE(over->gameObject->ActiveSelf());
  EXPECT_TRUE(menuThing->ActiveSelf());
  EXPECT_FALSE(field.grid->gameObject->ActiveSelf());
  EXPECT_FALSE(field.hud->gameObject->ActiveSelf()) << "the display goes with the game";
  EXPECT_EQ(over->actualScore->text, "");
  EXPECT_EQ(over->highScore->text, "");

  // The next game: shown again, played, ended.
  main->ShowTheGame(true);
  EXPECT_TRUE(field.hud->gameObject->ActiveSelf()) << "the display is back with the game";
  Playing(30, false);
  // A second game over is accepted only if the first one gave up its lock on the way to the menu.
  over->RunGameOver();
  EXPECT_TRUE(over->lockedGameOver);
  EXPECT_TRUE(over->InSequence());
}

TEST_F(GameOverTest, APanelHiddenBeforeTheMenuReleasesItsLockAndRecordsNothingTwice) {
  SetTimeTable(0, 0, 0);
  Playing(500, true);
  over->RunGameOver();
  // Half a second in, the sequence is still running and the lock is held.
  Steps(30);
  over->gameObject->SetActive(false);  // e.g. the game hidden by the controller mid-sequence
  EXPECT_FALSE(over->lockedGameOver) << "a lock left behind would swallow every later game over";
  EXPECT_TRUE(field.hud->gameObject->ActiveSelf()) << "the next game gets its display back";
  over->RunGameOver();  // the pause menu's quit, or the next danger cell
  EXPECT_TRUE(over->InSequence());
  // No new game was started between the two calls, so the second finds the entry of the first;
  // recorded afresh, the table would read 500, 500, 0.
  EXPECT_EQ(TimeTable(), (std::vector<int>{500, 0, 0})) << "the same game holds one place";
}

TEST_F(GameOverTest, APanelThatCannotShowStillRecordsTheScoreAndLetsGo) {
  // Under an inactive parent the panel stays inactive even when it is switched on itself, so its
  // sequence cannot run.
  GameObject* hidden = field.root->CreateChild("Hidden");
  hidden->SetActive(false);
  over->gameObject->SetParent(hidden);
  SetTimeTable(300, 200, 100);
  Playing(250, true);
  over->RunGameOver();
  EXPECT_FALSE(over->lockedGameOver);
  // 250 takes second place and pushes out 100, so recording the score must not depend on the
  // sequence running.
  EXPECT_EQ(TimeTable(), (std::vector<int>{300, 250, 200}));
}

}  // namespace
}  // namespace inward::test
