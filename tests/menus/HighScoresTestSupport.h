#pragma once
// The whole game scene headless over a fresh save folder, for the high-score panel: the menu's
// panels slid in, a signed-in player on a reachable network, the mode's top three set, and the
// panel opened through the mode panel's scores button as the player opens it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/scenes/GameSceneBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/NewMainControl.h"
#include "game/OptionValues.h"
#include "menus/HighScoresPanel.h"
#include "menus/NewModeComp.h"
#include "platform/core/GameTime.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward::test {

class HighScoresTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    // Both names of the reachability override: the network's own and the game services' one.
    Settings::Set("network.reachable", true);
    Settings::Set("services.reachable", "true");
    Settings::Set("leaderboard.baseAddress", "http://127.0.0.1:9");  // discard: refused at once
    GameServices::Current().SetLocalPlayer({true, "Ann", "abcd1234"});
  }
  void TearDown() override {
    OptionValues::waitingOnline = 2;
    OptionValues::uploadTime = OptionValues::uploadHits = false;
    FieldTest::TearDown();
  }

  // The scene, its start-up run (the options load their stored values), then the values of the
  // test: the options' upload and wait, and the top three of both modes.
  void Build(float waitingOnline = 2, bool uploadTime = false, bool uploadHits = false) {
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    options.addSession = false;
    game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    engine->Step();
    for (int i = 0; i < 120 && !game.timePanel->scoresButton->gameObject->ActiveInHierarchy(); ++i) engine->Step();
    OptionValues::waitingOnline = waitingOnline;
    OptionValues::uploadTime = uploadTime;
    OptionValues::uploadHits = uploadHits;
    SetTopThree(true, 321, 120, 7);
    SetTopThree(false, 45, 0, 0);
  }
  static void SetTopThree(bool timeMode, int st, int nd, int rd) {
    Mzc::OperationEqualsInt(timeMode ? WS::m1HighScoreSt : WS::m2HighScoreSt, std::to_string(st));
    Mzc::OperationEqualsInt(timeMode ? WS::m1HighScoreNd : WS::m2HighScoreNd, std::to_string(nd));
    Mzc::OperationEqualsInt(timeMode ? WS::m1HighScoreRd : WS::m2HighScoreRd, std::to_string(rd));
  }
  // Presses the mode panel's scores button; false when it did not take the press.
  bool Open(bool timeMode) {
    NewModeComp* panel = timeMode ? game.timePanel : game.hitsPanel;
    return panel->scoresButton->Click();
  }
  HighScoresPanel& Panel() { return *game.highScores; }
  std::string Status() { return Panel().loading ? Panel().loading->text : "<no status>"; }
  std::string Title() { return Panel().myScores ? Panel().myScores->text : "<no title>"; }
  std::string RowA(bool home, std::size_t i) {
    InputTwoText* r = home ? Panel().home.at(i).Get() : Panel().online.at(i).Get();
    return r && r->textA ? r->textA->text : "<no row>";
  }
  std::string RowB(bool home, std::size_t i) {
    InputTwoText* r = home ? Panel().home.at(i).Get() : Panel().online.at(i).Get();
    return r && r->textB ? r->textB->text : "<no row>";
  }
  bool LocalRowsShown() { return Panel().scoresPanel && Panel().scoresPanel->ActiveInHierarchy(); }

  // Steps frames until `done` holds or `seconds` of real time have passed (the network runs in
  // real time; the game's clock steps 1/60 s a frame).
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  GameScene game;
};

}  // namespace inward::test
