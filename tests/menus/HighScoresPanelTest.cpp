// The high-score panel without a server: the pipe parse, the rows it shows, the upload rules, the
// masking of the private code and the status timing on the game's clock.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/DreamloBoards.h"
#include "menus/HighScoresTestSupport.h"
#include "platform/io/Debug.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiRichText.h"

namespace inward::test {
namespace {

using Entry = OnlinePlayerInformation;

std::vector<Entry> Entries(std::initializer_list<std::array<const char*, 3>> list) {
  std::vector<Entry> out;
  for (const auto& e : list) out.push_back({e[0], e[1], e[2]});  // rank, name, score
  return out;
}

TEST(HighScoresPipe, ParsesAsTheBoardsReadersDo) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string input;
    std::vector<Entry> expected;
  } cases[] = {
      {"empty", "", {}},
      {"one line", "alice|120|0|x|d|0\n", Entries({{"0", "alice", "120"}})},
      {"two lines in order", "bob|300|1|t|d|0\nalice|120|0|x|d|1\n",
       Entries({{"0", "bob", "300"}, {"1", "alice", "120"}})},
      {"one line without its break: too few pieces", "alice|120|0|x|d|0", {}},
      {"two lines, the last without its break: read one field off", "a|1|s|t|d|0\nb|2|s|t|d|1",
       Entries({{"d", "0", "b"}})},
      {"a line of seven fields: read one field off", "a|1|s|t|d|0|extra\n", Entries({{"extra", "1", "s"}})},
      {"a line before the board: the walk from the end reads the board", "junk\nalice|120|0|x|d|0\n",
       Entries({{"0", "alice", "120"}})},
      {"separators only", "|||||\n", Entries({{"", "", ""}})},
      {"line breaks only", "\n\n\n\n\n\n", Entries({{"", "", ""}})},
      {"too few pieces", "x\ny\n", {}},
      {"CRLF: the rank keeps its CR", "a|1|s|t|d|0\r\n", Entries({{"0\r", "a", "1"}})},
      {"binary bytes stay as they are", "n\0m\xff|5|\xfe|t|d|3\n"s, Entries({{"3", "n\0m\xff"s.c_str(), "5"}})},
      {"HTML", "<!DOCTYPE html>\n<html><head></head>\n<body><p>a | b</p></body></html>\n", {}},
  };
  // The binary case's name holds a NUL: compare it whole.
  cases[11].expected[0].name = "n\0m\xff"s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Entry> got = HighScoresPanel::OnlineProcessFromPipe(c.input);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].rank, c.expected[i].rank) << i;
      EXPECT_EQ(got[i].name, c.expected[i].name) << i;
      EXPECT_EQ(got[i].score, c.expected[i].score) << i;
    }
  }
}

TEST(HighScoresPipe, AnyBytesGiveTheEntryCountOfTheirPieces) {
  // A seeded stream of short texts heavy in separators: every one is read without reading out of
  // range (the sanitizer build checks) and gives one entry per six pieces after the first seven.
  std::mt19937 rng(20270102);
  const char alphabet[] = {'|', '\n', 'a', '0', '\0', '\xff', '\r', ' '};
  for (int round = 0; round < 3000; ++round) {
    std::string text(rng() % 64, ' ');
    for (char& ch : text) ch = alphabet[rng() % sizeof alphabet];
    std::size_t pieces = 1;
    for (char ch : text) pieces += ch == '|' || ch == '\n';
    const std::size_t expected = pieces < 7 ? 0 : (pieces - 7) / 6 + 1;
    ASSERT_EQ(HighScoresPanel::OnlineProcessFromPipe(text).size(), expected) << "round " << round;
  }
  std::string big;
  for (int i = 0; i < 1000; ++i) big += "p" + std::to_string(i) + "|" + std::to_string(9000 - i) + "|0||d|" + std::to_string(i) + "\n";
  const std::vector<Entry> got = HighScoresPanel::OnlineProcessFromPipe(big);
  ASSERT_EQ(got.size(), 1000u);
  EXPECT_EQ(got.front(), (Entry{"0", "p0", "9000"}));
  EXPECT_EQ(got.back(), (Entry{"999", "p999", "8001"}));
}

TEST(HighScoresPipe, RowsShowThePlaceTheCutNameAndNoTags) {
  HighScoresPanel panel;
  struct Case {
    Entry entry;
    std::size_t index;
    std::string rowA;
    bool rankValid;
  } cases[] = {
      {{"0", "alice", "120"}, 0, "01-alice", true},
      {{"9", "bob", "1"}, 9, "10-bob", true},
      {{"99", "carol", "1"}, 4, "100-carol", true},
      {{" 3\r", "dan", "1"}, 0, "04-dan", true},
      {{"abcdefghijklmnopqrstuvwxyz0123", "x", "1"}, 2, "03-x", false},
      {{"0", "abcdefghijklmnopqrstuvwxyz0123", "1"}, 0, "01-abcdefghijklmnopqrstu", true},
      {{"0", "J\xc3\xb6rg-\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9ZZ", "1"},
       0, "01-J\xc3\xb6rg-\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true},
      {{"0", "<size=400>big", "1"}, 0, "01-\xe2\x80\xb9size=400>big", true},
      {{"0", "< size=400>b</size>", "1"}, 0, "01-\xe2\x80\xb9 size=400>b\xe2\x80\xb9/size>", true},
      {{"0", "bin\xff\x01", "1"}, 0, "01-bin\xef\xbf\xbd?", true},
      {{"-1", "neg", "1"}, 6, "07-neg", false},
      {{"99999999999999999999", "huge", "1"}, 1, "02-huge", false},
      {{"1.5", "frac", "1"}, 3, "04-frac", false},
      {{"", "none", "1"}, 0, "01-none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.name + " / " + c.entry.rank);
    const std::string shown = panel.OnlineRowA(c.entry, c.index);
    EXPECT_EQ(shown, "<mspace=0.6em>" + c.rowA);
    // As the text widget reads it: one style throughout, whatever the name holds.
    for (const TextRun& run : UiRichText::Parse(shown, 40)) {
      EXPECT_FLOAT_EQ(run.size, 40);
      EXPECT_FLOAT_EQ(run.monospace, 24);
      EXPECT_FALSE(run.hasColor);
    }
    bool valid = !c.rankValid;
    HighScoresPanel::PlaceOf(c.entry.rank, c.index, &valid);
    EXPECT_EQ(valid, c.rankValid);
  }
  EXPECT_EQ(HighScoresPanel::D4(0), "0000");
  EXPECT_EQ(HighScoresPanel::D4(120), "0120");
  EXPECT_EQ(HighScoresPanel::D4(12345), "12345");
  EXPECT_EQ(HighScoresPanel::D4(-5), "-0005");
  EXPECT_EQ(HighScoresPanel::Excerpt("a|1\n\x01\xff\\", 80), "a|1\\n\\x01\\xFF\\\\");
  EXPECT_EQ(HighScoresPanel::Excerpt("abcdef", 3), "abc...");
}

TEST(HighScoresAddress, PrintableMasksThePrivateCodesAndLogins) {
  Engine engine;
  const std::string code = Settings::GetString("leaderboard.timePrivate");
  ASSERT_TRUE(DreamloBoards::IsPrivateCode(code)) << "the shipped code has the private form";
  ASSERT_TRUE(DreamloBoards::IsPublicCode(Settings::GetString("leaderboard.hitsPublic")));
  ASSERT_TRUE(Settings::IsPrivate("leaderboard.timePrivate"));
  ASSERT_TRUE(Settings::IsPrivate("leaderboard.hitsPrivate"));
  EXPECT_EQ(Settings::Describe().find(code), std::string::npos);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"http://h/lb/" + code + "/add/Ann/101", "http://h/lb/***/add/Ann/101"},
      {"http://h/lb/SomeOtherCodeNotInTheSettings/add/Ann/101", "http://h/lb/***/add/Ann/101"},
      {"http://h/lb/0123456789abcdef01234567/pipe", "http://h/lb/0123456789abcdef01234567/pipe"},
      {"failed: " + code + " refused", "failed: *** refused"},
      {"http://user:pw@h/lb/" + code + "/add/n/1", "http://***@h/lb/***/add/n/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(DreamloBoards::Printable(c.in), c.out);
  Settings::Set("leaderboard.baseAddress", "http://board.test/");
  EXPECT_EQ(DreamloBoards::ReadUrl(true), "http://board.test/lb/" + Settings::GetString("leaderboard.timePublic") + "/pipe");
  // A private code of the wrong form is refused without its value reaching the log.
  LogCapture log;
  Settings::Set("leaderboard.hitsPrivate", "short-secret-value");
  EXPECT_EQ(DreamloBoards::AddPrefix(false), "");
  EXPECT_TRUE(log.Contains("leaderboard.hitsPrivate IS NOT 44"));
  EXPECT_FALSE(log.Contains("short-secret-value"));
}

class HighScoresRules : public HighScoresTest {};

TEST_F(HighScoresRules, UploadsOnlyWithTheOptionASignedInNameAndAScoreOver100) {
  Build();
  const std::string code = Settings::GetString("leaderboard.timePrivate");
  struct Case {
    const char* what;
    bool timeMode;
    bool uploadOn;
    bool signedIn;
    bool reachable;
    std::string name;
    int best;
    bool sent;
    const char* status;  // "UPLOAD?" : "UPLOAD" or nothing, as the draw falls
  } cases[] = {
      {"option off", true, false, true, true, "Ann", 500, false, ""},
      {"not signed in", true, true, false, true, "Ann", 500, false, ""},
      {"offline", true, true, true, false, "Ann", 500, false, ""},
      {"empty name", true, true, true, true, "", 500, false, "NOT UPLOADED"},
      {"score 100", true, true, true, true, "Ann", 100, false, "NOT UPLOADED"},
      {"score 101", true, true, true, true, "Ann", 101, true, "UPLOAD?"},
      {"hits: its own option and best", false, true, true, true, "Ann", 101, true, "UPLOAD?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OptionValues::uploadTime = c.timeMode && c.uploadOn;
    OptionValues::uploadHits = !c.timeMode && c.uploadOn;
    GameServices::Current().SetLocalPlayer({c.signedIn, c.name, "abcd1234"});
    Settings::Set("network.reachable", c.reachable);
    Settings::Set("services.reachable", c.reachable ? "true" : "false");
    SetTopThree(c.timeMode, c.best, 50, 10);
    LogCapture log;
    ASSERT_TRUE(Open(c.timeMode));
    EXPECT_EQ(log.Count("OUTPUT URL WAS"), c.sent ? 1 : 0);
    if (c.sent) {
      EXPECT_TRUE(log.Contains("OUTPUT URL WAS http://127.0.0.1:9/lb/***/add/Ann1234/101"));
      EXPECT_TRUE(Status() == "UPLOAD" || Status() == "") << Status();
    } else {
      EXPECT_EQ(Status(), c.status);
    }
    EXPECT_EQ(RowA(true, 0), "<mspace=0.6em>01-");
    EXPECT_EQ(RowB(true, 0), "<mspace=0.6em>" + HighScoresPanel::D4(c.best));
    EXPECT_EQ(RowB(true, 2), "<mspace=0.6em>0010");
    // Let the request end (refused) before the private code is looked for in the log.
    StepUntil([&] { return log.Contains("101: Error:") || !c.sent; }, 5);
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find(code), std::string::npos) << e.message;
    ASSERT_TRUE(Panel().exitButton->Click());
    engine->Step();
  }
}

TEST_F(HighScoresRules, StatusTimingOnTheGameClock) {
  Build();
  struct Case {
    float waitingOnline;
    bool upload;  // with a best of 100: "NOT UPLOADED" first
  } cases[] = {{2, true}, {7, true}, {2, false}, {7, false}};
  const double frame = 1.0 / 60 + 1e-4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.waitingOnline) + (c.upload ? " with an upload message" : " without"));
    OptionValues::waitingOnline = c.waitingOnline;
    OptionValues::uploadTime = c.upload;
    SetTopThree(true, 100, 0, 0);
    ASSERT_TRUE(Open(true));
    const double t0 = Time::GameTimePrecise();
    struct Seen {
      std::string text;
      double at;
    };
    std::vector<Seen> seen{{Status(), 0}};
    while (Time::GameTimePrecise() - t0 < c.waitingOnline + 0.5 && Status() != "CONNECTING") {
      engine->Step();
      if (Status() != seen.back().text) seen.push_back({Status(), Time::GameTimePrecise() - t0});
    }
    if (c.upload) {
      ASSERT_EQ(seen.size(), 3u);
      EXPECT_EQ(seen[0].text, "NOT UPLOADED");
      EXPECT_EQ(seen[1].text, "");
      EXPECT_GE(seen[1].at, 1.05 - 1e-4);
      EXPECT_LT(seen[1].at, 1.05 + frame);
      // The rest of the wait: 0.95 s with 2, 5.95 s with 7.
      EXPECT_NEAR(seen[2].at - seen[1].at, c.waitingOnline - 1.05, frame);
    } else {
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_EQ(seen[0].text, "");
    }
    EXPECT_EQ(seen.back().text, "CONNECTING");
    EXPECT_GE(seen.back().at, c.waitingOnline - 1e-4);
    EXPECT_LT(seen.back().at, c.waitingOnline + frame);
    EXPECT_FLOAT_EQ(Panel().loading->fontSize, 13);
    EXPECT_FLOAT_EQ(Panel().loading->color.a, 0.298f);
    ASSERT_TRUE(Panel().exitButton->Click());
    engine->Step();
  }
}

TEST_F(HighScoresRules, ClosingThePanelEndsTheLoadAndTheMenuComesBack) {
  Build();
  ASSERT_TRUE(Open(false));
  EXPECT_FALSE(WS::crrentMode);
  EXPECT_FALSE(game.menu->ActiveSelf());
  EXPECT_EQ(Title(), "MODE HITS\nMY SCORES");
  EXPECT_EQ(RowB(true, 0), "<mspace=0.6em>0045");
  EXPECT_EQ(Panel().myScores->color, Panel().modeHitsColor);
  EXPECT_EQ(Panel().panelScorebg->material, Panel().modeHitsBg);
  ASSERT_TRUE(Panel().exitButton->Click());
  EXPECT_TRUE(game.menu->ActiveSelf());
  for (int i = 0; i < 200; ++i) engine->Step();  // past waitingOnline: nothing connects any more
  EXPECT_EQ(Status(), "");
  // The back key closes it as well.
  ASSERT_TRUE(Open(true));
  EXPECT_EQ(Panel().myScores->color, Panel().modeTimeColor);
  Input::Current().Queue(InputEvent::Key(KeyCode::Escape));
  engine->Step();
  EXPECT_FALSE(Panel().gameObject->ActiveSelf());
  EXPECT_TRUE(game.menu->ActiveSelf());
}

}  // namespace
}  // namespace inward::test
