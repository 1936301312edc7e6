// The level-cleared panel in the game scene: the shipped field with the panel of ClearedBuilder,
// driven through the generator the way play reaches it (a cleared board, InputBlock).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "app/scenes/ClearedBuilder.h"
#include "field/GameClearedScript.h"
#include "flow/Corners.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameTime.h"
#include "effects/AnimateBackground.h"
#include "platform/io/Settings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shooting/NewCenterThrow.h"
#include "state/Saving_StoringFile.h"
#include "toolkit/ChannelController.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/SteppedAnimators.h"

namespace inward::test {
namespace {

// Counts the fixed steps the engine runs.
class FixedStepCounter : public Component {
public:
  int steps = 0;

protected:
  void FixedUpdate() override { ++steps; }
};

class GameClearedTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    counter = engine->ActiveScene().CreateObject("Counter")->AddComponent<FixedStepCounter>();
    BuildAll();
    WS::totalMovesModeTime = Mzc::GenerateLock("321", "cleared-test-moves-time");
    WS::totalMovesModeHits = Mzc::GenerateLock("123", "cleared-test-moves-hits");
    WS::totalScoreModeTime = Mzc::GenerateLock("45000", "cleared-test-total-time");
    WS::totalScoreModeHits = Mzc::GenerateLock("54000", "cleared-test-total-hits");
    WS::m1HighScoreSt = Mzc::GenerateLock("900", "cleared-test-best-time");
    WS::m1HighScoreNd = Mzc::GenerateLock("700", "cleared-test-second-time");
    WS::m2HighScoreSt = Mzc::GenerateLock("800", "cleared-test-best-hits");
    WS::m2HighScoreNd = Mzc::GenerateLock("600", "cleared-test-second-hits");
    WS::gamesPlayedeModeTime = Mzc::GenerateLock("12", "cleared-test-games-time");
    WS::gamesPlayedeModeHits = Mzc::GenerateLock("21", "cleared-test-games-hits");
    GameClearedScript::cleanBordersFix = false;
  }

  // The shipped field with the panel; it hides the HUD, and the turn score (entry 3), which shows
  // only while a turn scores, stays hidden after it.
  void BuildAll() {
    BuildField();
    // Channels with a source for every play, so that a channel's cursor counts its plays.
    for (int c : {0, 3}) {
      ChannelController* ch = field.sounds->Channel(c);
      for (int i = 0; i < 24; ++i) {
        auto* s = ch->gameObject->AddComponent<AudioSource>();
        s->playOnAwake = false;
        ch->allSources.emplace_back(s);
      }
    }
    hide = {field.hud->score->gameObject, field.hud->showBlock->gameObject, field.hud->ballsText->gameObject,
            field.hud->inputScore->gameObject, field.hud->bricksText->gameObject, field.hud->pause->gameObject};
    pieces = ClearedBuilder::Build(engine->ActiveScene(), field.root, hide, ClearedBuilder::LoadShippedLooks());
    panel = pieces.panel;
    engine->Step();
  }
  void RebuildAll() {
    engine->Destroy(field.sounds->gameObject);
    engine->Destroy(field.root);
    engine->Step();
    BuildAll();
  }

  // A game whose board is block `block`, reached the way the menu starts one: a multi-level start
  // (which never shows the panel), or block by block in the classic variant (which starts at 1).
  void PlayTo(bool time, bool classic, int block) {
    StartGame(time, classic, classic ? 1 : block);
    for (int b = 1; classic && b < block; ++b) ClearAndAdvance();
    ASSERT_EQ(WS::currentBlock, block);
  }
  // The board of the current block cleared: the generator advances and offers it to the panel.
  void ClearBoard() {
    field.grid->SetAllBricksEmpty();
    field.generator->InputBlock();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  void WaitOpen() {
    for (int i = 0; i < 200 && !panel->IsOpen(); ++i) engine->Step();
    ASSERT_TRUE(panel->IsOpen());
  }
  // Steps until the continue button shows; the fixed steps of each line's appearance after the
  // opening go to `lineSteps`.
  void Reveal(std::vector<int>* lineSteps = nullptr) {
    const int start = counter->steps;
    std::vector<bool> shown(GameClearedScript::lineCount, false);
    for (int i = 0; i < 600 && !pieces.continueButton->gameObject->ActiveSelf(); ++i) {
      engine->Step();
      for (int l = 0; l < GameClearedScript::lineCount; ++l) {
        if (!shown[l] && panel->textInfo[l]->gameObject->ActiveSelf()) {
          shown[l] = true;
          if (lineSteps) lineSteps->push_back(counter->steps - start);
        }
      }
    }
    ASSERT_TRUE(pieces.continueButton->gameObject->ActiveSelf());
  }
  // The continue button pressed; the next block is built.
  void Continue() {
    generated = false;
    field.generator->onGenerated = [this] { generated = true; };
    ASSERT_TRUE(pieces.continueButton->Click());
    for (int i = 0; i < 20 && !generated; ++i) engine->Step();
    ASSERT_TRUE(generated);
  }
  int Plays(int channel) const { return field.sounds->Channel(channel)->multi; }
  static void SetToken(Storing_FilePtr& token, const char* key, bool value) {
    token = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), key);
    token->part.bool_value = value;
    Saving_StoringFile::Saving(token);
  }
  std::string Line(int i) const { return panel->textInfo[static_cast<std::size_t>(i)]->text; }

  std::vector<GameObject*> hide;
  ClearedBuilder::Pieces pieces;
  GameClearedScript* panel = nullptr;
  FixedStepCounter* counter = nullptr;
};

struct DecisionCase {
  const char* name;
  bool time, classic;
  int cleared;          // the block whose board is cleared
  bool seenBefore;      // the milestone's token already set
  bool shows;
  int value, waitspeed;
};

TEST_F(GameClearedTest, MilestonesDecideWhetherAndHowThePanelShows) {
  const DecisionCase cases[] = {
      {"time block 2", true, false, 2, false, true, 0, 25},
      {"hits block 2", false, false, 2, false, true, 4, 25},
      {"time block 4 again", true, false, 4, true, true, 1, 11},
      {"hits block 6 again", false, false, 6, true, true, 6, 11},
      {"time block 8 again", true, false, 8, true, true, 3, 25},
      {"hits block 8", false, false, 8, false, true, 7, 25},
      {"time classic block 2", true, true, 2, false, false, 0, 25},
      {"hits classic block 4", false, true, 4, false, false, 0, 25},
      {"time classic block 8", true, true, 8, false, true, 3, 25},
      {"hits classic block 8 again", false, true, 8, true, true, 7, 25},
      {"time block 3", true, false, 3, false, false, 0, 25},
      {"hits block 9", false, false, 9, false, false, 0, 25},
  };
  static const char* keys[8] = {"wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX", "wrldTknY", "wrldTknZ"};
  Storing_FilePtr* tokens[8] = {&WS::worldTokenA, &WS::worldTokenB, &WS::worldTokenC, &WS::worldTokenD,
                                &WS::worldTokenW, &WS::worldTokenX, &WS::worldTokenY, &WS::worldTokenZ};
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 8; ++i) SetToken(*tokens[i], keys[i], c.seenBefore);
    RebuildAll();
    PlayTo(c.time, c.classic, c.cleared);
    ClearBoard();
    if (!c.shows) {
      EXPECT_EQ(Time::TimeScale(), 1.f);
      FinishBoard();  // the generator built the next board at once
      EXPECT_FALSE(panel->IsOpen());
      for (int i = 0; i < 8; ++i) EXPECT_EQ((*tokens[i])->part.bool_value, c.seenBefore) << keys[i];
      continue;
    }
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_EQ(panel->currentClearedValue, c.value);
    EXPECT_EQ(panel->waitspeed, c.waitspeed);
    EXPECT_TRUE((*tokens[c.value])->part.bool_value);
    WaitOpen();
    Reveal();
    Continue();
  }
}

// The reveal: seven lines, then the button, each `waitspeed` fixed steps after the one before; a
// line sound with each line only the first time a milestone is reached, the fanfare always.
TEST_F(GameClearedTest, RevealPacesAndSoundsByWhetherTheMilestoneWasSeen) {
  struct Case {
    const char* name;
    int cleared;
    bool seenBefore;
    int steps, lineSounds;
    bool worldStateBlank = false;  // the store holds the token, the world state not yet
  } cases[] = {
      {"block 4 first time", 4, false, 25, 7},
      {"block 4 second time", 4, true, 11, 0},
      {"block 8 second time", 8, true, 25, 7},
      {"block 4 seen in an earlier run", 4, true, 11, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetToken(WS::worldTokenB, "wrldTknB", c.seenBefore);
    SetToken(WS::worldTokenD, "wrldTknD", c.seenBefore);
    if (c.worldStateBlank) WS::worldTokenB = std::make_shared<Storing_File>();
    RebuildAll();
    PlayTo(true, false, c.cleared);
    ClearBoard();
    WaitOpen();
    const int lines0 = Plays(0), fanfare0 = Plays(3);
    std::vector<int> at;
    Reveal(&at);
    ASSERT_EQ(at.size(), 7u);
    for (int l = 0; l < 7; ++l) EXPECT_EQ(at[static_cast<std::size_t>(l)], (l + 1) * c.steps) << "line " << l;
    EXPECT_EQ(Plays(0) - lines0, c.lineSounds);
    // The fanfare plays at the opening, before the lines; a token earned chimes at the end.
    const int chime = c.seenBefore ? 0 : 1;
    EXPECT_EQ(Plays(3) - fanfare0, chime);
    EXPECT_EQ(field.sounds->Channel(3)->multi, 1 + chime);
    Continue();
  }
}

TEST_F(GameClearedTest, LinesShowTheModesStatisticsAndTheBlockJustCleared) {
  struct Case {
    bool time;
    int cleared;
    std::vector<std::string> lines;
  } cases[] = {
      {true, 2, {"CLEARED MODE", "TIME", "BLOCK\n2", "MOVES\n321", "TOTAL SCORE\n45000", "HIGH SCORE\n700", "GAMES PLAYED\n12"}},
      {false, 6, {"CLEARED MODE", "HITS", "BLOCK\n6", "MOVES\n123", "TOTAL SCORE\n54000", "HIGH SCORE\n600", "GAMES PLAYED\n21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    RebuildAll();
    PlayTo(c.time, false, c.cleared);
    const int totalBefore = Mzc::ToInt(Mzc::ReceiveInt(c.time ? WS::totalScoreModeTime : WS::totalScoreModeHits));
    ClearBoard();
    WaitOpen();
    // Hidden and white while the reveal runs; shimmering once the button shows.
    for (int l = 0; l < 7; ++l) {
      EXPECT_FALSE(panel->textInfo[l]->gameObject->ActiveSelf());
      EXPECT_EQ(panel->textInfo[l]->color, Color::White());
      EXPECT_FALSE(panel->textInfo[l]->gameObject->GetComponent<ColorSwift_v003>()->IsEnabled());
    }
    Reveal();
    std::vector<std::string> shown;
    for (int l = 0; l < 7; ++l) shown.push_back(Line(l));
    std::vector<std::string> want = c.lines;
    want[4] = "TOTAL SCORE\n" + std::to_string(totalBefore);
    EXPECT_EQ(shown, want);
    for (int l = 0; l < 7; ++l) EXPECT_TRUE(panel->textInfo[l]->gameObject->GetComponent<ColorSwift_v003>()->IsEnabled());
    Continue();
  }
}

// The freeze: game time stops for 1200 ms of real frames, then comes back and the panel opens.
// It comes back even when the panel goes during the freeze, and it is never left at 0 after a close.
TEST_F(GameClearedTest, FreezeStopsGameTimeFor1200RealMillisecondsWhateverBecomesOfThePanel) {
  PlayTo(true, false, 2);
  ClearBoard();
  const int steps0 = counter->steps;
  Frames(71);  // 71/60 s of real time
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_EQ(counter->steps, steps0) << "no fixed step while frozen";
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->gameObject->ActiveSelf());
  Frames(2);
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->gameObject->ActiveSelf());
  Reveal();
  Continue();
  EXPECT_EQ(Time::TimeScale(), 1.f);

  // Block 4, and the panel destroyed halfway through the freeze.
  ClearAndAdvance();
  ASSERT_EQ(WS::currentBlock, 4);
  ClearBoard();
  EXPECT_EQ(Time::TimeScale(), 0.f);
  Frames(30);
  engine->Destroy(panel->gameObject);
  Frames(60);
  EXPECT_EQ(Time::TimeScale(), 1.f);
  const int steps1 = counter->steps;
  Frames(5);
  EXPECT_GT(counter->steps, steps1);
}

// A milestone's token is written when the milestone is first reached, and only then.
TEST_F(GameClearedTest, TokensAreStoredTheFirstTimeOnly) {
  const std::string file(Saving_StoringFile::filename);
  PlayTo(false, false, 2);
  ClearBoard();
  EXPECT_TRUE(WS::worldTokenW->part.bool_value);
  // What the file holds: a fresh read of it.
  Saving_StoringFile::ResetForTesting();
  WS::worldTokenW = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), "wrldTknW");
  EXPECT_TRUE(WS::worldTokenW->part.bool_value);
  WaitOpen();
  Reveal();
  Continue();

  // The next game reaches it again: nothing is written.
  RebuildAll();
  PlayTo(false, false, 2);
  std::filesystem::remove(Save(file));
  ClearBoard();
  EXPECT_FALSE(Has(file));
  EXPECT_EQ(panel->waitspeed, 11);
  int records = 0;
  for (const Storing_FilePtr& r : Saving_StoringFile::Stored().items) records += r && r->codename == "wrldTknW" ? 1 : 0;
  EXPECT_EQ(records, 1);
  WaitOpen();
  Reveal();
  Continue();
}

// Continue: the button's listeners are this opening's `finish`, then ButtonSkip: the next level
// starts building while the panel is still up, then play comes back.
TEST_F(GameClearedTest, ContinueRunsFinishThenClosesAndGivesPlayBack) {
  std::vector<std::string> order;
  auto finishProbe = [&](const char* name) {
    return [&, name] { order.push_back(std::string(name) + (panel->IsOpen() && panel->gameObject->ActiveSelf() ? " open" : " closed")); };
  };
  WS::crrentMode = true;
  WS::classicMode = false;
  WS::currentBlock = 3;
  ASSERT_TRUE(panel->RunWhenCleared(2, 1, finishProbe("first")));
  WaitOpen();
  EXPECT_FALSE(field.launcher->workingPaused) << "the launcher takes no input while the panel shows";
  for (std::size_t i = 0; i < hide.size(); ++i) EXPECT_FALSE(hide[i]->ActiveSelf()) << i;
  EXPECT_EQ(pieces.continueButton->onClick.ListenerCount(), 2);
  Reveal();
  EXPECT_TRUE(pieces.continueButton->Click());
  EXPECT_EQ(order, std::vector<std::string>{"first open"});
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->gameObject->ActiveSelf());
  EXPECT_TRUE(field.launcher->workingPaused);
  EXPECT_TRUE(GameClearedScript::cleanBordersFix);
  for (std::size_t i = 0; i < hide.size(); ++i) EXPECT_EQ(hide[i]->ActiveSelf(), i != 3) << i;

  // A second opening replaces the listeners: only its own finish runs, once.
  WS::currentBlock = 5;
  ASSERT_TRUE(panel->RunWhenCleared(4, 1, finishProbe("second")));
  WaitOpen();
  EXPECT_EQ(pieces.continueButton->onClick.ListenerCount(), 2);
  Reveal();
  EXPECT_TRUE(pieces.continueButton->Click());
  EXPECT_FALSE(pieces.continueButton->Click()) << "the closed panel's button is gone";
  EXPECT_EQ(order, (std::vector<std::string>{"first open", "second open"}));
}

TEST_F(GameClearedTest, ContinuingBuildsTheNextBlockAndTheGameGoesOn) {
  PlayTo(false, false, 2);
  ClearBoard();
  WaitOpen();
  Reveal();
  generated = false;
  field.generator->onGenerated = [this] { generated = true; };
  EXPECT_TRUE(Button::ClickByName("ClearedContinue"));
  for (int i = 0; i < 20 && !generated; ++i) engine->Step();
  EXPECT_TRUE(generated);
  EXPECT_GT(field.grid->CountTotalBricks(), 0);
  ClearAndAdvance();  // block 3 cleared: no panel
  EXPECT_EQ(WS::currentBlock, 4);
}

// Each milestone's look goes on the shape and the background when the panel opens.
TEST_F(GameClearedTest, OpeningPutsTheMilestonesLookOnShapeAndBackground) {
  const std::vector<ClearedProperties> looks = ClearedBuilder::LoadShippedLooks();
  ASSERT_EQ(looks.size(), 8u);
  WS::classicMode = false;
  for (int value = 0; value < 8; ++value) {
    SCOPED_TRACE(value);
    WS::crrentMode = value < 4;
    WS::currentBlock = 2 * (value % 4) + 3;
    ASSERT_TRUE(panel->RunWhenCleared(2 * (value % 4) + 2, 1, [] {}));
    WaitOpen();
    EXPECT_EQ(panel->currentClearedValue, value);
    EXPECT_EQ(panel->meshMat->material->name, looks[static_cast<std::size_t>(value)].shapeMat->name);
    EXPECT_EQ(panel->background->material->name, looks[static_cast<std::size_t>(value)].bgMat->name);
    EXPECT_EQ(panel->meshMat->sprite, looks[static_cast<std::size_t>(value)].showShapes.front());
    auto* animated = panel->meshShape->GetComponent<AnimateBackground>();
    EXPECT_TRUE(animated->IsEnabled());
    EXPECT_EQ(animated->mat, panel->meshMat->material);
    EXPECT_TRUE(panel->meshShape->ActiveSelf());
    Reveal();
    pieces.continueButton->Click();
  }
}

TEST(ClearedLooksTest, ShippedLooksAreEightGradientsAndBadFilesFallBackToPlainLooks) {
  std::vector<std::string> problems;
  const std::vector<ClearedProperties> shipped = ClearedBuilder::LoadLooks(AssetsFolder() + "/flow/cleared.json", &problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(shipped.size(), 8u);
  for (const ClearedProperties& p : shipped) {
    ASSERT_EQ(p.showShapes.size(), 1u);
    EXPECT_EQ(p.shapeMat->shader, MaterialShader::Gradient);
    EXPECT_EQ(p.bgMat->shader, MaterialShader::Gradient);
  }
  // Time looks lean blue, Hits looks lean red.
  for (int i = 0; i < 8; ++i) {
    const Color c = shipped[static_cast<std::size_t>(i)].shapeMat->GetColor("Color2");
    if (i < 4) EXPECT_GT(c.b, c.r) << i;
    else EXPECT_GT(c.r, c.b) << i;
  }

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("inward-looks-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Bad {
    const char* text;
    const char* reason;
    int plain;  // looks replaced by plain ones
  } bad[] = {
      {"not json", "file", 8},
      {R"({"looks": 3})", "looks: must be an array", 8},
      {R"({"looks": []})", "must hold 8 looks, holds 0", 8},
      {R"({"looks": [{"shape": {"kind": "Blob"}, "shapeMat": {}, "bgMat": {}}]})", "shape.kind", 8},
      {R"({"looks": [{"shape": {"kind": "Star", "points": 2}, "shapeMat": {"color1": "#000000", "color2": "#FFFFFF"},
                      "bgMat": {"color1": "#000000", "color2": "#FFFFFF"}}]})", "points", 8},
      {R"({"looks": [{"shape": {"kind": "Circle"}, "shapeMat": {"color1": "red", "color2": "#FFFFFF"},
                      "bgMat": {"color1": "#000000", "color2": "#FFFFFF"}}]})", "color1 and color2", 8},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    const std::string path = (dir / "looks.json").string();
    {
      std::ofstream out(path, std::ios::trunc);
      out << b.text;
    }
    std::vector<std::string> got;
    const std::vector<ClearedProperties> looks = ClearedBuilder::LoadLooks(path, &got);
    ASSERT_EQ(looks.size(), 8u);
    bool mentioned = false;
    for (const std::string& m : got) mentioned = mentioned || m.find(b.reason) != std::string::npos;
    EXPECT_TRUE(mentioned) << (got.empty() ? "no problem logged" : got.front());
    for (const ClearedProperties& p : looks) {
      EXPECT_FALSE(p.showShapes.empty());
      EXPECT_TRUE(p.shapeMat && p.bgMat);
    }
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(ClearedBuilder::LoadLooks("/nonexistent/cleared.json").size(), 8u);
}

}  // namespace
}  // namespace inward::test

namespace inward::test {
namespace {

// The panel as the player sees it, fully revealed, at 9:16 and at 9:21: every piece on screen,
// nothing overlapping. With INWARD_SHOT_DIR set, each look is also written there as a PNG.
class GameClearedPictureTest : public GameClearedTest {
protected:
  static Rect On(GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  // Opens the panel on look `value` and runs the reveal to its end.
  void ShowLook(int value) {
    WS::classicMode = false;
    WS::crrentMode = value < 4;
    WS::currentBlock = 2 * (value % 4) + 3;
    ASSERT_TRUE(panel->RunWhenCleared(2 * (value % 4) + 2, 1, [] {}));
    WaitOpen();
    Reveal();
    // Materials draw with the effects layer; until it lands, the picture shows each material's
    // two colours as flat tints (the shape in its second, the background in its first).
    const ClearedProperties& look = panel->clearedInfo[static_cast<std::size_t>(value)];
    if (const char* dir = std::getenv("INWARD_SHOT_DIR"); dir && std::getenv("INWARD_SHOT_TINTS")) {
      panel->meshMat->color = look.shapeMat->GetColor("Color2");
      panel->background->color = look.bgMat->GetColor("Color2");
    }
  }
};

TEST_F(GameClearedPictureTest, EveryLookFitsFrom9by16To9by21) {
  GameSceneBuilder::AddCamera(engine->ActiveScene(), ShippedContent());
  const char* dir = std::getenv("INWARD_SHOT_DIR");
  struct Size {
    int w, h;
    std::vector<int> looks;
  } sizes[] = {{540, 960, {0, 1, 2, 3, 4, 5, 6, 7}}, {1080, 2340, {0, 1, 2, 3, 4, 5, 6, 7}}, {1080, 2520, {0}}};
  for (const Size& s : sizes) {
    Renderer::Current().SetOffscreenSize(s.w, s.h);
    for (int value : s.looks) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " look " + std::to_string(value));
      ShowLook(value);
      std::vector<GameObject*> pieces_;
      for (UiText* t : panel->textInfo) pieces_.push_back(t->gameObject);
      pieces_.push_back(pieces.continueButton->gameObject);
      const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
      for (GameObject* o : pieces_) {
        const Rect r = On(o);
        EXPECT_GE(r.x, screen.x) << o->name;
        EXPECT_GE(r.y, screen.y) << o->name;
        EXPECT_LE(r.x + r.width, screen.width) << o->name;
        EXPECT_LE(r.y + r.height, screen.height) << o->name;
        // The text itself fits its rect.
        if (auto* t = o->GetComponent<UiText>()) {
          const Vector2 need = t->PreferredSize();
          const Rect local = o->GetComponent<RectTransform>()->LocalRect();
          EXPECT_LE(need.x, local.width) << o->name;
          EXPECT_LE(need.y, local.height) << o->name;
        }
      }
      // The block line sits on the shape; everything else stands apart.
      for (std::size_t a = 0; a < pieces_.size(); ++a) {
        for (std::size_t b = a + 1; b < pieces_.size(); ++b) {
          EXPECT_FALSE(Overlap(On(pieces_[a]), On(pieces_[b]))) << pieces_[a]->name << " / " << pieces_[b]->name;
        }
        if (pieces_[a]->name != "ClearedBlock") {
          EXPECT_FALSE(Overlap(On(pieces_[a]), On(panel->meshShape))) << pieces_[a]->name;
        }
      }
      if (dir) {
        const std::string path = std::string(dir) + "/cleared-" + std::to_string(value) + "-" + std::to_string(s.w) + "x" +
                                 std::to_string(s.h) + ".png";
        EXPECT_TRUE(Renderer::Current().RenderPicture().SavePng(path)) << path;
      }
      pieces.continueButton->Click();
    }
  }
}

}  // namespace
}  // namespace inward::test
