// The local game-services profile through engine lives on one data folder: the id made once and
// kept, steps and unlock dates kept, a damaged file kept aside for a fresh profile, calls refused
// while signed out or for ids the service does not know, and the client's bounded history.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"

namespace inward {
namespace {

namespace fs = std::filesystem;
using Definition = LocalGameServices::Definition;

const std::vector<Definition> configuration = {
    {"IwGames10xxxxxxxxxx", Definition::Kind::Achievement, 10},
    {"IwPoints2500xxxxxxx", Definition::Kind::Achievement, 0},
    {"IwStartsTimexxxxxxx", Definition::Kind::Event, 0},
};
constexpr std::time_t day1 = 1798930997;  // 2027-01-02T23:03:17Z

class LocalGameServicesTest : public ::testing::Test {
protected:
  // The process id and the counter give each test its own folder; clearing it first drops what an
  // earlier process with the same id left behind.
  void SetUp() override {
    root = fs::temp_directory_path() / ("inward-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    // The engine goes first because its end can still write the profile, which needs the folder.
    engine.reset();
    fs::remove_all(root);
  }

  // A new engine life on the same data folder (the last one ends first, writing what it holds).
  LocalGameServices& Life(std::time_t now = day1) {
    // Assigning the new engine alone would build it while the old one still lives, and the old
    // one's last write would then come after the new one had started.
    engine.reset();
    engine = std::make_unique<Engine>();
    Files::SetPersistentDataPath(root.string());
    Settings::Set("services.playerName", "Ann");
    LocalGameServices& s = LocalGameServices::Current();
    // The time is captured by value, so it outlives this call, and it stands still for the whole
    // life; dates can then be compared as exact text.
    s.clock = [now] { return now; };
    return s;
  }
  // Initialise, activate, authenticate; the answer, which never comes inside the call.
  bool SignIn(LocalGameServices& s) {
    s.Initialise(configuration);
    s.Activate();
    // The callback below writes to these locals by reference, so the answer has to arrive in the
    // Step before this method returns. Counting the answers also catches one that comes twice.
    int answers = 0;
    bool result = false;
    s.Authenticate([&](bool ok) {
      ++answers;
      result = ok;
    });
    EXPECT_EQ(answers, 0) << "answered inside the call";
    engine->Step();
    EXPECT_EQ(answers, 1);
    return result;
  }
  std::string File() const { return (root / "services.json").string(); }
  std::string Text(const std::string& path) const { return Files::ReadText(path).value_or(""); }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next engine life reads it.
  void Put(const std::string& text) const { std::ofstream(File(), std::ios::binary | std::ios::trunc) << text; }

  fs::path root;
  std::unique_ptr<Engine> engine;
  static inline int counter = 0;
};

TEST_F(LocalGameServicesTest, TwoLivesKeepTheIdTheStepsAndTheDates) {
  LocalGameServices& first = Life();
  EXPECT_FALSE(GameServices::Current().LocalPlayer().signedIn);
  ASSERT_TRUE(SignIn(first));
  const GameServices::Player player = GameServices::Current().LocalPlayer();
  EXPECT_TRUE(player.signedIn);
  EXPECT_EQ(player.name, "Ann");
  EXPECT_TRUE(std::regex_match(player.id, std::regex("[0-9a-f]{16}"))) << player.id;
  GameServices& client = GameServices::Current();
  for (int i = 0; i < 4; ++i) client.IncrementAchievement("IwGames10xxxxxxxxxx", 1);
  client.UnlockAchievement("IwPoints2500xxxxxxx");
  client.IncrementEvent("IwStartsTimexxxxxxx", 1);
  client.IncrementEvent("IwStartsTimexxxxxxx", 1);
  engine->Step();  // written at the end of the frame
  const std::string written = Text(File());
  EXPECT_NE(written.find(player.id), std::string::npos) << written;
  EXPECT_NE(written.find("2027-01-02T23:03:17Z"), std::string::npos) << written;

  // The second life, forty days later, with another name set: same id, the progress carries on.
  LocalGameServices& second = Life(day1 + 40 * 86400);
  // Life has just set the name to "Ann", so the new one is set after it and before signing in,
  // which is when the profile takes the name.
  Settings::Set("services.playerName", "  Ann\nB.  ");
  EXPECT_EQ(second.Achievement("IwGames10xxxxxxxxxx"), LocalGameServices::AchievementState{}) << "signed out";
  ASSERT_TRUE(SignIn(second));
  EXPECT_EQ(GameServices::Current().LocalPlayer().id, player.id);
  EXPECT_EQ(GameServices::Current().LocalPlayer().name, "AnnB.") << "control characters and edge spaces go";
  EXPECT_EQ(second.Achievement("IwGames10xxxxxxxxxx"), (LocalGameServices::AchievementState{4, ""}));
  EXPECT_EQ(second.Achievement("IwPoints2500xxxxxxx").unlocked, "2027-01-02T23:03:17Z");
  EXPECT_EQ(second.CurrentProfile().events.at("IwStartsTimexxxxxxx"), 2);
  // The 4 kept steps and these 8 make 12, which is held at the total of 10; the unlock date is the
  // second life's, forty days after day1.
  for (int i = 0; i < 8; ++i) GameServices::Current().IncrementAchievement("IwGames10xxxxxxxxxx", 1);
  GameServices::Current().UnlockAchievement("IwPoints2500xxxxxxx");  // again: the first date stays
  EXPECT_EQ(second.Achievement("IwGames10xxxxxxxxxx"), (LocalGameServices::AchievementState{10, "2027-02-11T23:03:17Z"}))
      << "capped at the total, dated when it reached it";
  EXPECT_EQ(second.Achievement("IwPoints2500xxxxxxx").unlocked, "2027-01-02T23:03:17Z");

  // Ending the engine writes the frame's changes: the third life sees them.
  LocalGameServices& third = Life();
  // Read before the third sign-in, because that one takes "Ann" from the setting again.
  EXPECT_NE(Text(File()).find("\"AnnB.\""), std::string::npos) << "the name as last signed in";
  ASSERT_TRUE(SignIn(third));
  // The third life's clock is back at day1, so a February date can only have come from the file.
  EXPECT_EQ(third.Achievement("IwGames10xxxxxxxxxx").unlocked, "2027-02-11T23:03:17Z");
  EXPECT_EQ(third.CurrentProfile().name, "Ann") << "the name follows the setting";
  EXPECT_EQ(fs::directory_iterator(root)->path().filename(), "services.json") << "no temporary file left";
}

TEST_F(LocalGameServicesTest, ADamagedProfileIsKeptAsideAndAFreshOneMade) {
  const std::string goodId = "0123456789abcdef";
  const struct {
    const char* what;
    // A std::string because the binary case begins with a zero byte; its length is passed so that
    // the bytes after the zero are not lost.
    std::string text;
    // True where the text parses and its id has the right form, although another value is wrong:
    // the player then keeps the id and the achievements start afresh. The deep and the large case
    // hold the same good id but are turned down whole, so a new id is made.
    bool keepsId;
  } cases[] = {
      {"not JSON", "{\"id\": \"0123456789abcdef\", \"achievements\": {", false},
      {"empty", "", false},
      {"binary", std::string("\x00\xff\x13{", 4), false},
      {"not an object", "[1, 2]", false},
      {"an id of the wrong form", R"({"id": "0123"})", false},
      {"a count of the wrong type", R"({"id": "0123456789abcdef", "events": {"IwStartsTimexxxxxxx": "many"}})", true},
      {"steps below zero", R"({"id": "0123456789abcdef", "achievements": {"IwGames10xxxxxxxxxx": {"steps": -1}}})", true},
      {"a date that is a number", R"({"id": "0123456789abcdef", "achievements": {"a": {"unlocked": 5}}})", true},
      {"too deep", R"({"id": "0123456789abcdef", "achievements": {"a": {"steps": [[1]]}}})", false},
      {"too large", R"({"id": "0123456789abcdef", "name": ")" + std::string(300 * 1024, 'x') + "\"}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in an empty folder, as a ".damaged" file left by the last one would send
    // the next copy to another name.
    fs::remove_all(root);
    fs::create_directories(root);
    // The previous case's engine is still alive here and ends inside Life. It must have nothing
    // unsaved by then, or its last write would replace this text.
    Put(c.text);
    LocalGameServices& s = Life();
    LogCapture log;
    ASSERT_TRUE(SignIn(s));
    EXPECT_TRUE(log.Contains("services.json IS DAMAGED")) << "logged";
    // The damaged bytes are beside it, untouched; the file is a good fresh profile.
    EXPECT_EQ(Text(File() + ".damaged"), c.text) << "kept aside";
    const std::string id = GameServices::Current().LocalPlayer().id;
    EXPECT_EQ(id == goodId, c.keepsId) << id;
    EXPECT_TRUE(s.CurrentProfile().achievements.empty());
    std::string why;
    EXPECT_TRUE(LocalGameServices::FromJson(Text(File()), &why, nullptr)) << why;
  }

  // A second damage keeps the first copy too.
  Put("garbage again");
  LocalGameServices& again = Life();
  ASSERT_TRUE(SignIn(again));
  EXPECT_EQ(Text(File() + ".damaged.1"), "garbage again");
}

TEST_F(LocalGameServicesTest, NothingIsKeptWhileSignedOutOrForWhatTheServiceDoesNotKnow) {
  LocalGameServices& s = Life();
  GameServices& client = GameServices::Current();
  // Authentication before initialisation fails, and nothing is recorded for a signed-out player.
  s.Activate();
  // Starts as true so that the false below proves the callback ran.
  bool answer = true;
  s.Authenticate([&](bool ok) { answer = ok; });
  engine->Step();
  EXPECT_FALSE(answer);
  EXPECT_FALSE(client.LocalPlayer().signedIn);
  {
    LogCapture log;
    client.UnlockAchievement("IwPoints2500xxxxxxx");
    EXPECT_TRUE(log.Contains("NOT SIGNED IN"));
  }
  engine->Step();
  EXPECT_FALSE(fs::exists(File()));

  ASSERT_TRUE(SignIn(s));
  LogCapture log;
  // Each row is refused for its own reason, and each must log one "; DROPPED" line, so a new row
  // also changes the count of 5 below.
  const struct {
    GameServices::Kind kind;
    const char* id;
    int steps;
  } refused[] = {
      {GameServices::Kind::UnlockAchievement, "achievement_time_2500_points", 1},  // a table name, not an id
      {GameServices::Kind::IncrementAchievement, "IwPoints2500xxxxxxx", 1},        // not incremental
      {GameServices::Kind::IncrementEvent, "IwGames10xxxxxxxxxx", 1},              // an achievement, not an event
      {GameServices::Kind::UnlockAchievement, "IwStartsTimexxxxxxx", 1},           // an event
      {GameServices::Kind::IncrementAchievement, "IwGames10xxxxxxxxxx", -3},       // backwards
  };
  for (const auto& r : refused) {
    if (r.kind == GameServices::Kind::UnlockAchievement) client.UnlockAchievement(r.id);
    if (r.kind == GameServices::Kind::IncrementAchievement) client.IncrementAchievement(r.id, r.steps);
    if (r.kind == GameServices::Kind::IncrementEvent) client.IncrementEvent(r.id, r.steps);
  }
  EXPECT_EQ(log.Count("; DROPPED"), 5);
  EXPECT_TRUE(s.CurrentProfile().achievements.empty());
  EXPECT_TRUE(s.CurrentProfile().events.empty());
}

TEST_F(LocalGameServicesTest, AProfileThatCannotBeWrittenMeansNoSignIn) {
  LocalGameServices& s = Life();
  Files::SystemCalls calls;
  calls.open = [](const char*, int, unsigned) {
    errno = EACCES;
    return -1;
  };
  Files::SetSystemCallsForTesting(calls);
  LogCapture log;
  const bool ok = SignIn(s);
  // Put back before the checks, because the sign-in at the end needs the real open.
  Files::SetSystemCallsForTesting({});
  EXPECT_FALSE(ok);
  EXPECT_FALSE(GameServices::Current().LocalPlayer().signedIn);
  EXPECT_TRUE(log.Contains("THE PROFILE CANNOT BE KEPT"));
  // The folder works again: the next attempt signs in.
  EXPECT_TRUE(SignIn(s));
}

TEST_F(LocalGameServicesTest, TheNameIsTheSettingOrTheLoginNameCleanedAndBounded) {
  Life();
  passwd* entry = getpwuid(getuid());
  const char* logname = std::getenv("LOGNAME");
  // The login name differs from machine to machine, so the expected value is worked out here: the
  // user database first, then LOGNAME, then "Player".
  const std::string login = entry && entry->pw_name && *entry->pw_name ? entry->pw_name : logname ? logname : "Player";
  const std::string e = "\xc3\xa9";  // é, two bytes
  // An empty setting falls back to the login name, but one of only spaces is not empty and ends as
  // "Player" once trimmed. The limit is 40 bytes: 38 letters and the two-byte é fit exactly, while
  // 39 letters leave room for just half of it. A byte that is not valid UTF-8 becomes the
  // replacement character.
  const struct {
    std::string setting, name;
  } cases[] = {
      {"", login},
      {"   ", "Player"},
      {"Zoë Ann", "Zoë Ann"},
      {"tab\there", "tabhere"},
      {std::string(39, 'a') + e, std::string(39, 'a')},  // 41 bytes: cut before the character, not inside it
      {std::string(38, 'a') + e, std::string(38, 'a') + e},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},
  };
  for (const auto& c : cases) {
    Settings::Set("services.playerName", c.setting);
    EXPECT_EQ(LocalGameServices::PlayerName(), c.name) << c.setting;
  }
}

TEST_F(LocalGameServicesTest, TheClientKeepsOnlyItsLatestCalls) {
  Life();
  GameServices& client = GameServices::Current();
  // With 100 calls over the limit, e0 to e99 drop out and e100 is the oldest kept. Nobody is
  // signed in and the service knows none of these ids, so the history records calls whether or not
  // they take effect.
  const int total = static_cast<int>(GameServices::reportedLimit) + 100;
  for (int i = 0; i < total; ++i) client.IncrementEvent("e" + std::to_string(i), 1);
  ASSERT_EQ(client.Reported().size(), GameServices::reportedLimit);
  EXPECT_EQ(client.Reported().front().id, "e100");
  EXPECT_EQ(client.Reported().back().id, "e" + std::to_string(total - 1));
}

}  // namespace
}  // namespace inward
