// The game scene's controller through the whole scene: the start-up sequence over real stores, the
// start buttons, the black-screen transition, the camera fit and the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlaySession.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "flow/NewMainControl.h"
#include "platform/ui/UiText.h"
#include "game/StoredColorsData.h"
#include "menus/NewModeComp.h"
#include "platform/core/GameTime.h"
#include "platform/render/Camera.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/io/Settings.h"
#include "game/PlayGames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/ButtonInvoke.h"
#include "field/GameClearedScript.h"
#include "game/OptionValues.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"

namespace inward::test {
namespace {

class GameControllerTest : public FieldTest {
protected:
  GameScene Build(bool startInMenu = true, bool currentMode = true) {
    GameSceneOptions options;
    options.startInMenu = startInMenu;
    options.currentMode = currentMode;
    options.ignoreSlowStart = true;
    game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    engine->Step();
    // The menu's buttons show once its panels have slid in.
    for (int i = 0; startInMenu && i < 120 && !game.timePanel->startButton->gameObject->ActiveInHierarchy(); ++i)
      engine->Step();
    return game;
  }
  // A named value as stored: fetched with a default it would never have.
  static Storing_FilePtr Stored(const char* key) {
    auto probe = std::make_shared<Storing_File>();
    probe->part.int_value = -12345;
    probe->part.bool_value = true;
    return Saving_StoringFile::GenerateAndLoad(probe, key);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  GameScene game;
};

TEST_F(GameControllerTest, FirstRunStoresTheTokensAndTheReductionButNoLocks) {
  Build();
  EXPECT_TRUE(WS::crrentMode);
  EXPECT_TRUE(game.menu->ActiveSelf());
  EXPECT_FALSE(game.field.root->ActiveSelf());
  EXPECT_TRUE(Has("stored_data.infovalues"));
  EXPECT_FALSE(Has("optidat.mzc")) << "no lock is saved by the start-up";
  Relaunch();  // read back from the file, not from memory
  for (const char* key : {"wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX", "wrldTknY", "wrldTknZ"}) {
    auto t = Stored(key);
    ASSERT_TRUE(t) << key;
    EXPECT_FALSE(t->part.bool_value) << key;
  }
  auto reduce = Stored("red_uce");
  ASSERT_TRUE(reduce);
  EXPECT_EQ(reduce->part.int_value, 0);
}

TEST_F(GameControllerTest, SecondStartInTheSameProcessKeepsTheRecordsAndDoesNotRereadTheFiles) {
  Build();
  WS::worldTokenB->part.bool_value = true;
  Saving_StoringFile::Saving(WS::worldTokenB);
  Mzc::OperationEqualsInt(WS::totalScoreModeTime, "4321");
  const Storing_FilePtr tokenBefore = WS::worldTokenB;
  const MezclaPtr totalBefore = WS::totalScoreModeTime;
  std::filesystem::remove_all(root / "SaveData");  // a reread would find nothing

  engine->scenes.RegisterScene(1, "Game", [this](Scene& scene) {
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    game = GameSceneBuilder::BuildGame(scene, ShippedContent(), {}, options);
  });
  engine->scenes.LoadSceneNow(1);
  engine->Step();
  EXPECT_EQ(WS::worldTokenB, tokenBefore);
  EXPECT_TRUE(WS::worldTokenB->part.bool_value);
  EXPECT_EQ(WS::totalScoreModeTime, totalBefore);
  EXPECT_EQ(Mzc::ReceiveInt(WS::totalScoreModeTime), "4321");
}

TEST_F(GameControllerTest, WithoutTheMenuTheGameStartsAtOnceInTheControllersMode) {
  Build(false, false);
  Steps(40);
  EXPECT_FALSE(WS::crrentMode);
  EXPECT_FALSE(game.menu->ActiveSelf());
  EXPECT_TRUE(game.field.root->ActiveSelf());
  EXPECT_GT(game.field.grid->CountTotalBricks(), 0);
}

TEST_F(GameControllerTest, StartButtonsSendTheirEventsAndSetTheUnlockTrack) {
  Settings::Set("services.reachable", "true");
  Build();
  // The scene's own sign-in routine: 2 s of game time to the request, its answer a frame later.
  for (int i = 0; i < 200 && !GameServices::Current().LocalPlayer().signedIn; ++i) engine->Step();
  ASSERT_TRUE(GameServices::Current().LocalPlayer().signedIn);
  game.timePanel->startButton->Click();
  const auto& sent = Analytics::Current().Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].name, "TestingMore");
  EXPECT_EQ(std::get<int>(sent[0].entries.at(0).value), 25);
  EXPECT_EQ(sent[1].kind, Analytics::Kind::LevelStart);
  EXPECT_EQ(sent[1].name, "TEST");
  EXPECT_EQ(sent[2].name, "TIME");
  EXPECT_EQ(std::get<std::string>(sent[2].entries.at(0).value), "0");
  EXPECT_EQ(StoredColorsData::currentValuesUnlocking, (Vector2Int{0, 0}));
  EXPECT_TRUE(WS::crrentMode);
  ASSERT_EQ(GameServices::Current().Reported().size(), 1u);
  EXPECT_EQ(GameServices::Current().Reported()[0].id, PlayGames::Id("event_made_over_1000_in_time"));
  EXPECT_EQ(LocalGameServices::Current().CurrentProfile().events.at(PlayGames::Id("event_made_over_1000_in_time")), 1);

  // One JSON line per event in the data folder, all of this session.
  std::ifstream file(Analytics::FilePath());
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("\"name\":\"TIME\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(Analytics::Current().SessionId()), std::string::npos);

  // The Hits panel: one custom event, no level starts; its own track.
  Steps(60);
  game.controller->ShowTheMenu(true);
  game.hitsPanel->startButton->Click();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].entries.at(0).name, "game_initiated");
  EXPECT_EQ(StoredColorsData::currentValuesUnlocking, (Vector2Int{1, 0}));
  EXPECT_FALSE(WS::crrentMode);
  ASSERT_EQ(GameServices::Current().Reported().size(), 2u);
  EXPECT_EQ(GameServices::Current().Reported()[1].id, PlayGames::Id("event_made_over_1000_in_hits"));

  // Offline the event is dropped, not queued.
  Settings::Set("services.reachable", "false");
  Steps(60);
  game.controller->ShowTheMenu(true);
  game.hitsPanel->startButton->Click();
  EXPECT_EQ(sent.size(), 5u) << "analytics go on";
  EXPECT_EQ(GameServices::Current().Reported().size(), 2u);
  EXPECT_EQ(LocalGameServices::Current().CurrentProfile().events.at(PlayGames::Id("event_made_over_1000_in_hits")), 1);
}

TEST_F(GameControllerTest, BlackScreenRunsInItsOrderThenBuildsTheFirstBoard) {
  Build();
  WS::currentLevelSkip = 1;
  game.field.hud->score->text = "0321";  // what the last game left on show
  game.timePanel->startButton->Click();
  // Sampled at every frame: the background, whether the field shows, whether bricks stand.
  struct Sample {
    double t;
    Color bg;
    bool field;
    int bricks;
  };
  std::vector<Sample> samples;
  const double t0 = Time::GameTimePrecise();
  for (int i = 0; i < 40; ++i) {
    engine->Step();
    samples.push_back({Time::GameTimePrecise() - t0, game.camera->backgroundColor, game.field.root->ActiveSelf(),
                       game.field.grid->CountTotalBricks()});
  }
  // Black from the press until 0.2 s, white for 0.05 s, black again; the field only after that.
  int phase = 0;  // 0 black, 1 white, 2 black again
  for (const Sample& s : samples) {
    const bool white = s.bg.r > 0.5f;
    if (phase == 0 && white) phase = 1;
    if (phase == 1 && !white) phase = 2;
    if (phase == 0) {
      EXPECT_LT(s.t, 0.2 + 1e-6);
      EXPECT_FALSE(s.field);
    } else if (phase == 1) {
      EXPECT_FALSE(s.field) << "the field shows before the flash ends";
    }
    if (s.bricks > 0) {
      EXPECT_EQ(phase, 2);
      EXPECT_TRUE(s.field);
    }
  }
  EXPECT_EQ(phase, 2);
  EXPECT_GT(samples.back().bricks, 0) << "the first board was built";
  EXPECT_EQ(WS::lastScore, -1);
  EXPECT_EQ(game.field.hud->score->text, "0000") << "a quit in the first turn reads the new game's score";
  EXPECT_FALSE(game.menu->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(GameControllerTest, BackKeyClicksTheFirstActiveBackButtonOnly) {
  Build();
  GameObject* holder = engine->ActiveScene().CreateObject("Backs");
  int clicks[2] = {0, 0};
  Button* first = holder->AddComponent<Button>();
  GameObject* second = engine->ActiveScene().CreateObject("Second");
  Button* other = second->AddComponent<Button>();
  first->onClick.AddListener([&] { ++clicks[0]; });
  other->onClick.AddListener([&] { ++clicks[1]; });
  game.goBack->goBackButtons = {first, other};

  holder->SetActive(false);
  second->SetActive(false);
  Input::Current().Queue(InputEvent::Key(KeyCode::Escape));
  Steps(2);
  EXPECT_EQ(clicks[0] + clicks[1], 0) << "no active back button: nothing happens";

  second->SetActive(true);
  Input::Current().Queue(InputEvent::Key(KeyCode::Escape, false));
  Steps(1);
  Input::Current().Queue(InputEvent::Key(KeyCode::Escape));
  Steps(2);
  EXPECT_EQ(clicks[1], 1);
  holder->SetActive(true);
  Input::Current().Queue(InputEvent::Key(KeyCode::Escape, false));
  Steps(1);
  Input::Current().Queue(InputEvent::Key(KeyCode::Escape));
  Steps(2);
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 1) << "only the first active one";
}

TEST(CameraFit, SizeForAspect) {
  const struct {
    float aspect, size;
  } cases[] = {{0.58f, 5.55f}, {0.6f, 5.55f}, {0.75f, 5.55f}, {0.5625f, 5.65f}, {0.5f, 6.37f}, {0.4286f, 7.46f}};
  for (const auto& c : cases) EXPECT_NEAR(NewMainControl::CameraSizeFor(c.aspect), c.size, 0.01f) << c.aspect;
  EXPECT_LT(NewMainControl::CameraSizeFor(0.5799f), 5.55f) << "just below 0.58 the view is a little smaller";
}

TEST_F(GameControllerTest, EveryGameAfterAGameOverHasItsHeadsUpDisplay) {
  Build();
  game.session->autoplay = true;
  game.session->modeChoice = 0;
  game.session->games = 0;
  int frame = 0;
  for (; frame < 60 * 60 * 20 && game.session->Games().empty(); ++frame) engine->Step();
  ASSERT_EQ(game.session->Games().size(), 1u) << "the first game ended";
  // Back on the menu, then the bot's next game: its first board.
  bool menuSeen = false;
  for (; frame < 60 * 60 * 40; ++frame) {
    engine->Step();
    menuSeen = menuSeen || game.menu->ActiveSelf();
    if (menuSeen && game.field.root->ActiveSelf() && !game.controller->InTransition() && game.field.grid->CountTotalBricks() > 0)
      break;
  }
  ASSERT_TRUE(menuSeen);
  ASSERT_TRUE(game.field.root->ActiveSelf()) << "a second game started";
  for (int i = 0; i < 30; ++i) engine->Step();
  EXPECT_TRUE(game.field.hud->gameObject->ActiveInHierarchy()) << "the second game is played without its display";
  EXPECT_TRUE(game.field.hud->pause->gameObject->ActiveInHierarchy());
}

}  // namespace
}  // namespace inward::test

namespace inward::test {
namespace {

// The bot through a whole game that clears blocks: it presses START, lets automatic shooting play,
// presses CONTINUE on the level-cleared panel after block 2, MENU at game over, and the game it
// ends is in the report's list with the mode's top three after it.
TEST_F(GameControllerTest, TheBotPlaysThroughTheLevelClearedPanelToGameOverAndTheMenu) {
  // Forty earned extra balls: enough to clear the first blocks with automatic shooting.
  Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("40", LockPass::Of("currentPlusBalls")));
  OptionValues::waitingAuto = 0.3f;
  Build();
  game.session->autoplay = true;
  game.session->modeChoice = 0;
  game.session->games = 0;
  bool panelSeen = false;
  for (int frame = 0; frame < 60 * 60 * 40 && game.session->Games().size() < 2; ++frame) {
    engine->Step();
    panelSeen = panelSeen || game.session->cleared->IsOpen();
  }
  OptionValues::waitingAuto = 6;
  ASSERT_GE(game.session->Games().size(), 1u);
  const GameRecord& g = game.session->Games()[0];
  EXPECT_TRUE(panelSeen) << "block " << g.blocks;
  EXPECT_GE(g.blocks, 3) << "the game went past the panel after block 2";
  EXPECT_EQ(g.ended, "danger");
  EXPECT_TRUE(WS::worldTokenA->part.bool_value) << "block 2 cleared in a game from block 1";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace inward::test
