// The rewards outside the score through a headless engine over a fresh save folder: the two locked
// currencies (CoinsMaker, TokenComponent::EarnTheCoins) in the real lock file, the token arithmetic
// and its sound, and the level display's thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "flow/CoinsMaker.h"
#include "flow/LevelUpComponent.h"
#include "flow/TokenComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/Mzc.h"
#include "state/SelectedLevelSavedData.h"
#include "state/StateTestSupport.h"
#include "toolkit/RaySoundHandler.h"
#include "toolkit/SoundTestSupport.h"

namespace inward::test {
namespace {

// Runs the coin, token and level components inside a real engine and compares the results with
// values worked out by hand. Each test attaches the components it needs through Add, sets their
// fields directly, then calls their methods or steps the engine. The currency tests also watch the
// debug log and the save folder, because the amounts live in a lock shared by the process and not
// in the component: Relaunch drops that shared state, so what is read afterwards comes from the
// file. Table rows run in order on the same objects, so a later row can depend on an earlier one.
class RewardsTest : public SaveFolderTest {
protected:
  // The save folder comes first, so that components attached to the engine find the fresh folder.
  void SetUp() override {
    SaveFolderTest::SetUp();
    engine = std::make_unique<Engine>();
  }
  // The reverse of SetUp: the engine and its components go while the save folder is still in
  // place.
  void TearDown() override {
    engine.reset();
    SaveFolderTest::TearDown();
  }
  // The scene owns the object and its component. The pointer is valid until the engine is reset,
  // so a test that starts a new run adds its components again.
  template <class T>
  T* Add(const std::string& name) {
    return engine->ActiveScene().CreateObject(name)->AddComponent<T>();
  }
  std::unique_ptr<Engine> engine;
};

// --- The currencies ----------------------------------------------------------------------------

TEST_F(RewardsTest, CurrencyCallsChangeTheLocksSaveAndLogOrRefuseAndKeep) {
  auto* coins = Add<CoinsMaker>("Coins");
  EXPECT_EQ(coins->CurrentCoins(), "0") << "a new lock starts at 0";
  EXPECT_FALSE(Has("optidat.mzc")) << "reading writes nothing";
  struct Step {
    const char* what;
    void (CoinsMaker::*op)(std::string_view);
    const char* ammount;
    const char* coinsAfter;
    const char* hedronsAfter;
    const char* logged;  // what the debug log gained, "" for nothing of ours
  };
  // The rows build on each other: 0 + 5 = 5, then 5 - 8 = -3, so coins may go below zero. The row
  // after "lots" puts a number back, so that the refused give of "x" has 12 to leave untouched.
  const Step steps[] = {
      {"give", &CoinsMaker::GiveMeCoins, "5", "5", "0", "COINS: 5"},
      {"a negative give lowers the coins", &CoinsMaker::GiveMeCoins, "-8", "-3", "0", "COINS: -3"},
      {"the second currency is its own lock", &CoinsMaker::GiveMeHedrons, "4", "-3", "4", "HEDRONS: 4"},
      {"equals stores any text", &CoinsMaker::EqualsCoins, "lots", "lots", "4", "COINS: lots"},
      {"equals a number again", &CoinsMaker::EqualsCoins, "12", "12", "4", "COINS: 12"},
      {"a give that is no number changes nothing", &CoinsMaker::GiveMeCoins, "x", "12", "4", ""},
      {"an empty equals changes nothing", &CoinsMaker::EqualsCoins, "", "12", "4", ""},
      {"hedrons equals", &CoinsMaker::EqualsHedrons, "-1", "12", "-1", "HEDRONS: -1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Made anew for each row, so that the counts below cover this step alone.
    LogCapture log;
    (coins->*s.op)(s.ammount);
    EXPECT_EQ(coins->CurrentCoins(), s.coinsAfter);
    EXPECT_EQ(coins->CurrentHedrons(), s.hedronsAfter);
    if (*s.logged) {
      EXPECT_EQ(log.Count(s.logged), 1);
    }
    // Both currencies are counted together: a step that changes one logs a single line in all, a
    // refused step none.
    EXPECT_EQ(log.Count("COINS: ") + log.Count("HEDRONS: "), *s.logged ? 1 : 0);
  }
  EXPECT_TRUE(Has("optidat.mzc"));
}

// The two gives come from different components, yet one component must find both values in the
// next run, because they belong to the shared lock.
TEST_F(RewardsTest, CoinsAndHedronsPersistIntoTheNextRun) {
  Add<CoinsMaker>("Coins")->GiveMeCoins("40");
  Add<CoinsMaker>("More")->GiveMeHedrons("3");
  // A new run: a new engine, the process-wide stores forgotten, the file read afresh.
  engine.reset();
  Relaunch();
  engine = std::make_unique<Engine>();
  auto* coins = Add<CoinsMaker>("Coins");
  EXPECT_EQ(coins->CurrentCoins(), "40");
  EXPECT_EQ(coins->CurrentHedrons(), "3");
  // 40 - 40 = 0 must replace the saved 40: a give that did not reach the file would show as 40
  // after the second relaunch.
  coins->GiveMeCoins("-40");
  engine.reset();
  Relaunch();
  engine = std::make_unique<Engine>();
  EXPECT_EQ(Add<CoinsMaker>("Coins")->CurrentCoins(), "0");
}

TEST_F(RewardsTest, EarnTheCoinsAddsTheScoreModulo250) {
  auto* tokens = Add<TokenComponent>("Tokens");
  CoinsMaker coinsReader;  // CurrentCoins needs no object
  struct Case {
    int score;
    int added;
  };
  // An earning adds score % 250: 2147483647 gives 147, because 8589934 * 250 = 2147483500. A
  // negative score adds 0, whereas the plain C++ remainder of -5 would take 5 coins away. The
  // totals over the rows are 1, 250, 250, 251, 251, 251, 251, 398.
  const Case cases[] = {{1, 1}, {249, 249}, {250, 0}, {251, 1}, {1000, 0}, {0, 0}, {-5, 0}, {2147483647, 147}};
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    LogCapture log;
    tokens->EarnTheCoins(c.score);
    expected += c.added;
    EXPECT_EQ(coinsReader.CurrentCoins(), std::to_string(expected));
    // The total is logged even when the score adds nothing, as with 250.
    EXPECT_TRUE(log.Contains("COINS: " + std::to_string(expected)));
  }
  Relaunch();
  EXPECT_EQ(coinsReader.CurrentCoins(), std::to_string(expected)) << "each earning was saved";
}

// --- Tokens --------------------------------------------------------------------------------------

TEST_F(RewardsTest, TokenCountsAndTheSliderFollowTheRepeatedSubtraction) {
  auto* tokens = Add<TokenComponent>("Tokens");
  struct Count {
    int storedScore, wasted, tokens;
  };
  // A token costs 5000 here: 12000 gives 2 with 2000 left over. The count is cut to maxTokens
  // before the spent tokens come off, so the last row gives 99999 - 10 = 99989. Spending 3 of 2
  // gives -1, not 0.
  const Count counts[] = {
      {12000, 0, 2}, {4999, 0, 0}, {5000, 0, 1}, {-12000, 0, 0},
      {12000, 3, -1},                          // more spent than earned
      {2147483647, 0, TokenComponent::maxTokens},  // never more than 99999
      {2147483647, 10, TokenComponent::maxTokens - 10},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(testing::Message() << "storedScore " << c.storedScore << " wasted " << c.wasted);
    tokens->storedScore = c.storedScore;
    tokens->wasted.value = c.wasted;
    EXPECT_EQ(tokens->ReturningTokens(), c.tokens);
  }
  tokens->wasted.value = 0;

  struct Slider {
    float target;
    bool addLeftOvers;
    int storedScoreOld;
    float part;
  };
  // The slider shows what is left after whole tokens are taken from the old score plus the target,
  // as a part of 5000. With 4000 old, 2500 + 4000 - 5000 = 1500, which is 0.3. addLeftOvers halves
  // the target but not the old score: 10000 / 2 + 1000 - 5000 = 1000, which is 0.2.
  const Slider sliders[] = {
      {2500, false, 0, 0.5f}, {2500, true, 0, 0.25f}, {7500, false, 0, 0.5f}, {5000, false, 0, 0},
      {2500, false, 4000, 0.3f}, {10000, true, 1000, 0.2f}, {0, false, 0, 0},
  };
  for (const Slider& s : sliders) {
    SCOPED_TRACE(testing::Message() << "target " << s.target << (s.addLeftOvers ? " halved" : "") << " old "
                                    << s.storedScoreOld);
    tokens->storedScoreOld = s.storedScoreOld;
    EXPECT_NEAR(tokens->ReturnSliderValue(s.target, s.addLeftOvers), s.part, 1e-6);
  }
}

TEST_F(RewardsTest, ATokenValueThatIsNotPositiveCountsNothingAndSaysWhy) {
  auto* tokens = Add<TokenComponent>("Tokens");
  tokens->storedScore = 12000;
  // Taking away 0 or a negative value would never bring the score down, so both must be refused
  // before any subtraction starts.
  for (int bad : {0, -5000}) {
    SCOPED_TRACE(bad);
    tokens->tokenValue = bad;
    LogCapture log;
    EXPECT_EQ(tokens->ReturningTokens(), 0);
    EXPECT_EQ(tokens->ReturnSliderValue(2500, false), 0.f);
    EXPECT_EQ(tokens->ReturnTokenSliderValue(12000, false, nullptr), 0);
    // One line from each of the three calls above.
    EXPECT_EQ(log.Count("TOKEN VALUE MUST BE POSITIVE (" + std::to_string(bad) + ")"), 3);
  }
}

TEST_F(RewardsTest, TheTokenSliderPlaysItsSoundOnEveryNewCountButNotTheFirst) {
  // The handler lists its sounds when it wakes: give them first.
  GameObject* sounds = engine->ActiveScene().CreateObject("Sounds");
  // While its object is inactive the handler does not wake, which leaves time to fill its sets.
  // Activating the object afterwards wakes it.
  sounds->SetActive(false);
  auto* handler = sounds->AddComponent<RaySoundHandler>();
  RayMainSound pup;
  pup.name = "pup_fx";
  pup.clip = soundtest::Clip("token");
  handler->sets = {RaySoundList{"fx", {pup}}};
  sounds->SetActive(true);
  auto* tokens = Add<TokenComponent>("Tokens");
  tokens->storedScoreOld = 3000;
  struct Call {
    int current;
    bool addLeftOvers;
    int shown;
    bool sound;
  };
  // The sound marks a change in either direction: 2 to 1 and 1 to 0 play it as well as 0 to 1. The
  // old score of 3000 is part of each count, so 7000 makes 10000 and 2 tokens, while 1999 makes
  // 4999 and none.
  const Call calls[] = {
      {7000, false, 2, false},  // the first call only notes the count (0 -> 2 without a sound)
      {7000, false, 2, false},  // same count
      {4000, true, 1, true},    // 3000 + 4000 / 2
      {3, true, 0, true},       // 3000 + 1 (integer halving)
      {1999, false, 0, false},
      {-3000, false, 0, false},  // a negative score counts no tokens
      {2000, false, 1, true},
  };
  RayMainSound* sound = handler->allSounds.at(0);
  for (const Call& c : calls) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << (c.addLeftOvers ? " halved" : ""));
    EXPECT_EQ(tokens->ReturnTokenSliderValue(c.current, c.addLeftOvers, handler), c.shown);
    const bool played = sound->source && sound->source->IsPlaying();
    EXPECT_EQ(played, c.sound);
    if (c.sound) {
      EXPECT_FLOAT_EQ(sound->volume, 0.75f);
    }
    // Silences the sound after each row, so that IsPlaying in the next one can only mean a new
    // start.
    handler->StopSound("pup_fx");
  }
  // 3000 + 2000 makes 1 token, and 1 - 4 = -3. The count changes here too, but without a handler
  // there is nothing to play.
  tokens->wasted.value = 4;
  EXPECT_EQ(tokens->ReturnTokenSliderValue(2000, false, nullptr), -3) << "wasted comes off; no source, no sound";
}

TEST_F(RewardsTest, AdjustReadsTheLevelListsWithoutWritingAndCarriesNoScore) {
  auto* tokens = Add<TokenComponent>("Tokens");
  // Both start away from 0, so the zeros below show that Adjust wrote them, although the stored
  // list holds 70000.
  tokens->storedScore = tokens->storedScoreOld = 9000;
  nrbf::NetList<SelectedLevelSavedData> list;
  list.Add(SelectedLevelSavedData{70000, 1, 1, true, true});
  PutRecord("LevFile_00.filedat", list);
  tokens->Adjust();
  EXPECT_EQ(tokens->storedScore, 0);
  EXPECT_EQ(tokens->storedScoreOld, 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"LevFile_00.filedat"}) << "the missing lists are not made";
}

// --- The level display -------------------------------------------------------------------------

TEST_F(RewardsTest, LevelDisplayShowsEachScoreInItsLevelWithAThresholdInTheLevelBelow) {
  GameObject* o = engine->ActiveScene().CreateObject("Level");
  auto* level = o->AddComponent<LevelUpComponent>();
  auto* number = engine->ActiveScene().CreateObject("Number", o)->AddComponent<UiText>();
  auto* bar = engine->ActiveScene().CreateObject("Bar", o)->AddComponent<UiImage>();
  // Neither placeholder is a value the level display would give for a score of 0, so the checks
  // after the step prove that Start wrote both.
  number->text = "-";
  bar->fillAmount = 0.42f;
  level->targetNum = number;
  level->slid = bar;
  engine->Step();  // Start builds the thresholds and shows the score of 0
  // 100 levels need 101 bounds: level n runs from just above scoreValues[n - 1] up to and
  // including scoreValues[n]. The -1 at the bottom lets a score of 0 fall into level 1, and makes
  // its fill (0 + 1) / (60000 + 1).
  ASSERT_EQ(level->scoreValues.size(), 101u);
  EXPECT_EQ(level->scoreValues[0], -1);
  EXPECT_EQ(level->scoreValues[1], 60000);
  EXPECT_EQ(level->scoreValues[2], 120000);
  EXPECT_EQ(level->scoreValues[3], 181000);
  EXPECT_EQ(level->scoreValues[4], 243000);
  EXPECT_EQ(number->text, "1");
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.f / 60001);

  struct Case {
    float score;
    const char* shown;
    float fill;
  };
  // The fill is the distance from the lower bound over the width of the level: 90000 gives (90000
  // - 60000) / 60000 = 0.5, and 181001 gives 1 / (243000 - 181000).
  const Case cases[] = {
      {60000, "1", 1},             // a threshold belongs to the level below
      {60001, "2", 1.f / 60000},
      {90000, "2", 0.5f},
      {120000, "2", 1},
      {181000, "3", 1},
      {181001, "4", 1.f / 62000},
      {level->scoreValues[100], "100", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    level->currentValue = c.score;
    level->DetectingLevel();
    EXPECT_EQ(number->text, c.shown);
    // The smallest fill here is about 1.6e-5, so this tolerance still tells it from an empty bar.
    EXPECT_NEAR(bar->fillAmount, c.fill, 1e-5);
  }
  // Outside every level nothing changes.
  for (float outside : {-1.f, -500.f, level->scoreValues[100] + 1}) {
    // The lower bound -1 is itself outside. The text must keep the "100" of the last row above.
    SCOPED_TRACE(outside);
    level->currentValue = outside;
    level->DetectingLevel();
    EXPECT_EQ(number->text, "100");
  }
  LogCapture log;
  // One past each end of the valid indexes 0 to 99: each call is refused with a log line.
  level->Detecting(100);
  level->Detecting(-1);
  EXPECT_EQ(log.Count("IS NOT ONE OF THE 100 LEVELS"), 2);
}

TEST_F(RewardsTest, LevelDisplayRefreshesEveryFrameWhileFillingUntilItReachesTheTarget) {
  // No fill image is given, so the display must also work with its number alone.
  auto* level = Add<LevelUpComponent>("Level");
  auto* number = Add<UiText>("Number");
  level->targetNum = number;
  engine->Step();
  level->targetValue = 130000;
  level->currentValue = 70000;
  level->filling = true;
  engine->Step();
  EXPECT_EQ(number->text, "2");
  EXPECT_TRUE(level->filling) << "not there yet";
  // Reaching the target still refreshes once, giving level 3 (120000 to 181000), and the same
  // frame ends the filling.
  level->currentValue = 130000;
  engine->Step();
  EXPECT_EQ(number->text, "3");
  EXPECT_FALSE(level->filling);
  level->currentValue = 0;
  engine->Step();
  EXPECT_EQ(number->text, "3") << "no longer filling: no refresh";
}

}  // namespace
}  // namespace inward::test
