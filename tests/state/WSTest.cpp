/*
 * Checks the world state against a real save folder: start values, play statistics, what survives
 * a relaunch, and the pass phrase settings behind the locks. The storage tests fill the WS fields
 * with LoadWorldState, change them, then call Relaunch, which empties the stores in memory but
 * leaves the folder alone. A second LoadWorldState therefore shows what had reached the files.
 * Tests that skip the loading step see the fields as a launch leaves them. The last test needs no
 * save folder and compares each pass phrase with a table of expected shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StateTestSupport.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "state/LockPass.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward {
namespace {

using test::SaveFolderTest;
using WSTest = SaveFolderTest;

// What the game controller does at scene start for the fields this suite touches.
void LoadWorldState() {
  // "0" is just the starting value: a lock already in the save file wins over it, which is how the
  // tests after a relaunch read 1 instead of 0.
  auto lock = [](const char* name) { return Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", LockPass::Of(name))); };
  auto named = [](const char* key, auto fill) {
    // The filled record is a default in the same way. After a relaunch the stored 3 comes back for
    // strmv, not the 10 given here.
    auto fresh = std::make_shared<Storing_File>();
    fill(fresh->part);
    return Saving_StoringFile::GenerateAndLoad(fresh, key);
  };
  WS::gameMoves = named("strmv", [](Storing_File_Part& p) { p.int_value = 10; });
  WS::worldTokenA = named("wrldTknA", [](Storing_File_Part& p) { p.bool_value = false; });
  // This lock is generated but not passed to Mezcla_Storing, unlike the six statistics below.
  WS::lckScore = Mzc::GenerateLock("0", LockPass::Of("lckScore"));
  WS::totalMovesModeTime = lock("totalMovesModeTime");
  WS::totalScoreModeTime = lock("totalScoreModeTime");
  WS::gamesPlayedeModeTime = lock("gamesPlayedeModeTime");
  WS::totalMovesModeHits = lock("totalMovesModeHits");
  WS::totalScoreModeHits = lock("totalScoreModeHits");
  WS::gamesPlayedeModeHits = lock("gamesPlayedeModeHits");
}

int Read(const MezclaPtr& lock) { return Mzc::ToInt(Mzc::ReceiveInt(lock)); }

TEST_F(WSTest, StartValuesBeforeTheSceneLoadsAnything) {
  EXPECT_FALSE(WS::crrentMode);
  EXPECT_FALSE(WS::tutorialMode);
  EXPECT_FALSE(WS::classicMode);
  EXPECT_EQ(WS::currentLevelSkip, 1);
  EXPECT_EQ(WS::totalBulletsReduceInt, 0);
  EXPECT_FALSE(WS::m1HighScoreSt);  // locks hold no record until the game scene loads them
  EXPECT_FALSE(WS::lckScore);
  // Unlike the locks, the named records exist from the start with default contents, so they can be
  // dereferenced before any loading.
  for (const Storing_FilePtr& named : {WS::gameMoves, WS::worldTokenA, WS::worldTokenB, WS::worldTokenC, WS::worldTokenD,
                                       WS::worldTokenW, WS::worldTokenX, WS::worldTokenY, WS::worldTokenZ}) {
    ASSERT_TRUE(named);
    EXPECT_EQ(*named, Storing_File{});
  }
}

TEST_F(WSTest, StatisticsGoToTheModeBeingPlayed) {
  LoadWorldState();
  // The flag is read at each call: true sends the update to the Time counters, false to the Hits
  // counters.
  WS::crrentMode = true;
  WS::AddingGame();
  WS::AddingMove();
  WS::AddingMove();
  WS::AddingTotalScore("120");
  WS::crrentMode = false;  // switched between two calls: the next update goes to Hits
  WS::AddingMove();
  WS::AddingTotalScore("30");
  WS::AddingTotalScore("-45");  // a negative text lowers the total
  EXPECT_EQ(Read(WS::gamesPlayedeModeTime), 1);
  EXPECT_EQ(Read(WS::totalMovesModeTime), 2);
  EXPECT_EQ(Read(WS::totalScoreModeTime), 120);
  EXPECT_EQ(Read(WS::gamesPlayedeModeHits), 0);
  EXPECT_EQ(Read(WS::totalMovesModeHits), 1);
  // 0 + 30 - 45 = -15, so a total is not clamped at zero.
  EXPECT_EQ(Read(WS::totalScoreModeHits), -15);
}

TEST_F(WSTest, StatisticsReachTheFileOnlyWithTheNextSavingOfAStoredLock) {
  LoadWorldState();
  WS::crrentMode = true;
  WS::AddingMove();
  Relaunch();  // ended before any Saving: the move is lost
  LoadWorldState();
  EXPECT_EQ(Read(WS::totalMovesModeTime), 0);
  // The relaunch also reset the mode flag, so without this line the move would be counted under
  // Hits.
  WS::crrentMode = true;
  WS::AddingMove();
  Mezcla_Storing::Saving(WS::gamesPlayedeModeTime);  // any stored lock carries every change
  Relaunch();
  LoadWorldState();
  EXPECT_EQ(Read(WS::totalMovesModeTime), 1);
}

TEST_F(WSTest, StoredFieldsOutliveALaunchAndPlainOnesReturnToTheirStart) {
  LoadWorldState();
  WS::gameMoves->part.int_value = 3;
  WS::worldTokenA->part.bool_value = true;
  // Just worldTokenA is saved, yet gameMoves is expected to come back as 3: one Saving writes the
  // other named records as well.
  Saving_StoringFile::Saving(WS::worldTokenA);
  WS::classicMode = true;
  WS::currentLevelSkip = 5;
  WS::totalBulletsReduceInt = 2;
  Relaunch();
  EXPECT_FALSE(WS::classicMode);
  EXPECT_EQ(WS::currentLevelSkip, 1);
  EXPECT_EQ(WS::totalBulletsReduceInt, 0);
  LoadWorldState();
  EXPECT_EQ(WS::gameMoves->part.int_value, 3);
  EXPECT_TRUE(WS::worldTokenA->part.bool_value);
}

// LoadWorldState is left out on purpose, so both counters are still null locks. Each call must log
// once and return, giving a count of 2.
TEST_F(WSTest, AStatisticOfAnUnloadedFieldIsLoggedNotFatal) {
  LogCapture log;
  WS::crrentMode = true;
  WS::AddingGame();
  WS::AddingTotalScore("5");
  EXPECT_EQ(log.Count("VALUE MUST BE ENCRYPTED (USE GENERATE LOCK)"), 2);
}

// The pass phrases are settings; a wrong one silently merges two counters or breaks the format.
TEST(LockPassTest, EveryLockHasItsOwnPassPhraseOfTheGivenForm) {
  struct Form {
    const char* name;
    std::size_t length;
    const char* extra;  // characters allowed beside the class below
    enum { Lower, LettersDigits, Upper } kind;
  };
  const Form forms[] = {
      {"lckScore", 23, "-", Form::Lower},
      {"m1HighScoreSt", 21, "_", Form::LettersDigits}, {"m1HighScoreNd", 24, "_", Form::LettersDigits},
      {"m1HighScoreRd", 21, "_", Form::LettersDigits}, {"m2HighScoreSt", 21, "_", Form::LettersDigits},
      {"m2HighScoreNd", 24, "_", Form::LettersDigits}, {"m2HighScoreRd", 21, "_", Form::LettersDigits},
      {"totalMovesModeTime", 24, "-", Form::LettersDigits}, {"totalScoreModeTime", 24, "-", Form::LettersDigits},
      {"gamesPlayedeModeTime", 25, "-", Form::LettersDigits}, {"totalMovesModeHits", 24, "-", Form::LettersDigits},
      {"totalScoreModeHits", 24, "-", Form::LettersDigits}, {"gamesPlayedeModeHits", 26, "-", Form::LettersDigits},
      {"currentPlusBalls", 19, "-", Form::Upper},
      {"coins", 29, "", Form::LettersDigits}, {"secondCurrency", 25, "", Form::LettersDigits},
  };
  // Equal sizes plus the lookup of each table name below mean that a lock added to LockPass::names
  // without a row here fails the test.
  ASSERT_EQ(std::size(forms), LockPass::names.size());
  std::set<std::string> seen;
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    EXPECT_NE(std::find(LockPass::names.begin(), LockPass::names.end(), f.name), LockPass::names.end());
    const std::string pass = LockPass::Of(f.name);  // (also loads the settings, which IsPrivate does not)
    EXPECT_TRUE(Settings::IsPrivate(std::string("locks.") + f.name));
    EXPECT_EQ(pass.size(), f.length);
    for (char c : pass) {
      const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z', digit = c >= '0' && c <= '9';
      // A character passes if it is in the extra set or in the class of its kind; an empty extra
      // set leaves the class alone.
      bool ok = std::string_view(f.extra).find(c) != std::string_view::npos;
      if (f.kind == Form::Lower) ok = ok || lower;
      if (f.kind == Form::Upper) ok = ok || upper;
      if (f.kind == Form::LettersDigits) ok = ok || lower || upper || digit;
      EXPECT_TRUE(ok) << "character '" << c << "'";
    }
    // This picks the six high score locks, whose phrases must hold exactly one digit.
    if (std::string_view(f.name).starts_with("m")) {
      EXPECT_EQ(std::count_if(pass.begin(), pass.end(), [](char c) { return c >= '0' && c <= '9'; }), 1);
    }
    // insert reports false in second when the phrase is already in the set, so two locks with the
    // same phrase fail here.
    EXPECT_TRUE(seen.insert(pass).second) << "shares its pass phrase with another lock";
  }
  LogCapture log;
  EXPECT_EQ(LockPass::Of("noSuchLock"), "");
  EXPECT_TRUE(log.Contains("THE PASS PHRASE OF THE LOCK (noSuchLock) IS NOT SET"));
}

}  // namespace
}  // namespace inward
