// The high-score panel in the game scene against the loopback dreamlo stand-in: a board of more
// entries than rows, an empty board, an upload read back, and every fault mode of the server.
#include <gtest/gtest.h>

#include <string>

#include "menus/HighScoresTestSupport.h"
#include "online/DreamloServer.h"
#include "platform/io/Debug.h"

namespace inward::test {
namespace {

class HighScoresOnline : public HighScoresTest {
protected:
  // The server in `mode`, then the scene with the waits short (2 s of game time).
  bool StartWith(const std::string& mode = "normal") {
    if (!server.Start(mode, 2)) {
      if (DreamloServer::MustRun()) ADD_FAILURE() << "the dreamlo stand-in did not start: " << server.Problem();
      return false;
    }
    Settings::Set("http.totalTimeout", 0.6);
    Build(2);
    return true;
  }
  // Opens the panel and steps until the read has ended (the status leaves "CONNECTING").
  void OpenAndWait(bool timeMode) {
    ASSERT_TRUE(Open(timeMode));
    ASSERT_TRUE(StepUntil([&] { return Status() == "CONNECTING"; }, 5)) << Status();
    ASSERT_TRUE(StepUntil([&] { return Status() != "CONNECTING"; }, 10)) << "the read did not end";
  }
  DreamloServer server;
};

#define START_OR_SKIP(mode)                                              \
  if (!StartWith(mode)) GTEST_SKIP() << "python3 missing: " << server.Problem()

TEST_F(HighScoresOnline, ABoardOfTwelveFillsTheTenRows) {
  START_OR_SKIP("normal");
  server.Control("/control/fill/" + DreamloServer::timePublic + "/12");
  LogCapture log;
  OpenAndWait(true);
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(Panel().ShowingBoard());
  EXPECT_EQ(Title(), "MODE TIME\nLEADERBOARD\nSCORES");
  EXPECT_FALSE(LocalRowsShown());
  ASSERT_EQ(Panel().online.size(), 10u);
  EXPECT_EQ(RowA(false, 0), "<mspace=0.6em>01-player01");
  EXPECT_EQ(RowB(false, 0), "<mspace=0.6em>5000");
  EXPECT_EQ(RowA(false, 9), "<mspace=0.6em>10-player10");
  EXPECT_EQ(RowB(false, 9), "<mspace=0.6em>" + std::to_string(5000 - 37 * 9));
  EXPECT_EQ(Panel().myScores->transform->LocalPosition().y, 195.9f);
  EXPECT_FALSE(log.Contains("ERROR LOADING NETWORK"));
  // The Hits board is another board: empty.
  ASSERT_TRUE(Panel().exitButton->Click());
  OpenAndWait(false);
  EXPECT_EQ(Status(), "NO SCORES");
  EXPECT_EQ(Title(), "MODE HITS\nMY SCORES");
  EXPECT_TRUE(LocalRowsShown());
  EXPECT_EQ(RowA(false, 0), "");
  EXPECT_TRUE(log.Contains("NO ENTRIES IN AN ANSWER OF 0 BYTES"));
  const std::vector<std::string> paths = server.Requests();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/lb/" + DreamloServer::timePublic + "/pipe"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/lb/" + DreamloServer::hitsPublic + "/pipe"), paths.end());
}

TEST_F(HighScoresOnline, AnUploadIsOneEscapedSegmentAndComesBackOnTheBoard) {
  START_OR_SKIP("normal");
  OptionValues::uploadTime = true;
  GameServices::Current().SetLocalPlayer({true, "Ann Lee/?#%\xc3\xbc", "abcd1234"});
  SetTopThree(true, 150, 120, 7);
  LogCapture log;
  ASSERT_TRUE(Open(true));
  // The controller's request ends on its own, also with the panel closed at once.
  ASSERT_TRUE(Panel().exitButton->Click());
  ASSERT_TRUE(StepUntil([&] { return log.Contains("150:\nReceived: OK"); }, 10));
  const std::vector<std::string> paths = server.Requests();
  const std::string add = "/lb/" + DreamloServer::timePrivate + "/add/Ann%20Lee%2F%3F%23%25%C3%BC1234/150";
  EXPECT_NE(std::find(paths.begin(), paths.end(), add), paths.end());
  EXPECT_TRUE(log.Contains("OUTPUT URL WAS " + server.Base() + "/lb/***/add/Ann%20Lee%2F%3F%23%25%C3%BC1234/150"));
  for (const LogEntry& e : log.Entries())
    EXPECT_EQ(e.message.find(DreamloServer::timePrivate), std::string::npos) << e.message;
  OptionValues::uploadTime = false;
  OpenAndWait(true);
  EXPECT_EQ(RowA(false, 0), "<mspace=0.6em>01-Ann Lee/?#%\xc3\xbc" "1234");
  EXPECT_EQ(RowB(false, 0), "<mspace=0.6em>150");
}

// What each fault of the server leaves on the panel and in the log. Whatever the answer, the
// local rows stay and the game goes on.
TEST_F(HighScoresOnline, EveryFaultLeavesTheLocalRowsAndALogLine) {
  START_OR_SKIP("normal");
  server.Control("/control/fill/" + DreamloServer::timePublic + "/3");
  struct Case {
    const char* mode;
    const char* status;
    const char* log;
  } cases[] = {
      {"html", "NO SCORES", "NO ENTRIES IN AN ANSWER OF"},
      {"empty", "NO SCORES", "NO ENTRIES IN AN ANSWER OF 0 BYTES"},
      {"garbage", "NO SCORES", "NO ENTRIES IN AN ANSWER OF 300 BYTES"},
      {"truncated", "", "ERROR LOADING NETWORK: transfer closed with"},
      {"slow", "", "ERROR LOADING NETWORK: Operation timed out after"},
      {"500", "", "ERROR LOADING NETWORK: HTTP/1.1 500"},
      {"drop", "", "ERROR LOADING NETWORK: Empty reply from server"},
      {"huge", "", "ERROR LOADING NETWORK: response body larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(server.Control(std::string("/control/mode/") + c.mode), "OK");
    LogCapture log;
    OpenAndWait(true);
    EXPECT_EQ(Status(), c.status);
    EXPECT_TRUE(log.Contains(c.log)) << (log.Entries().empty() ? "" : log.Entries().back().message);
    EXPECT_TRUE(LocalRowsShown());
    EXPECT_FALSE(Panel().ShowingBoard());
    EXPECT_EQ(Title(), "MODE TIME\nMY SCORES");
    EXPECT_EQ(RowB(true, 0), "<mspace=0.6em>0321");
    EXPECT_EQ(RowA(false, 0), "");
    ASSERT_TRUE(Panel().exitButton->Click());
    engine->Step();
  }
  // And the board reads again once the server is well.
  ASSERT_EQ(server.Control("/control/mode/normal"), "OK");
  OpenAndWait(true);
  EXPECT_TRUE(Panel().ShowingBoard());
  EXPECT_EQ(RowA(false, 2), "<mspace=0.6em>03-player03");
  EXPECT_EQ(RowA(false, 3), "");
}

}  // namespace
}  // namespace inward::test
