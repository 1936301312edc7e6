// The tutorial scene (scene 2) as the game runs it: registered and loaded by index in a headless,
// seeded engine over a fresh save folder, played through the launcher with scripted taps. Scene 0
// is a stand-in that only records that it loaded.
// INWARD_WRITE_PICTURES=DIR also writes a picture of every stage and the closing text there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/scenes/TutorialBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/TutorialScript.h"
#include "game/OptionValues.h"
#include "game/UiStyle.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/ShootingContent.h"

namespace inward::test {
namespace {

// Plays the tutorial from the first pause to the return to scene 0 and checks what each stage puts
// on the board, how it ends and what it leaves behind. The fixture registers both scenes; Load
// builds the tutorial and fills pieces, through which the helpers reach the script, grid, balls
// and buttons. Tests move on by stepping the engine, and end a stage by emptying the board or by
// taps that go through the input queue. Content is loaded once and shared by all tests. The
// helpers that read pieces need the tutorial scene to be loaded, which is why the stepping loops
// ask InTutorial first.
const ShootingContent& Shooting() {
  static const ShootingContent s = ShootingContent::LoadShipped();
  return s;
}
// Read on first use and kept for the whole process. The cell count of ShippedContent decides how
// long each layout must be, so that content is loaded before this one.
const TutorialContent& Shipped() {
  static const TutorialContent t = TutorialContent::LoadShipped(ShippedContent());
  return t;
}

// Indexed by stage - 1: the first stage gives a ball 1 hit, the second 8, and each later one 5
// more. The closing text keeps the 33 of stage 7.
constexpr int kHitsAfter[7] = {1, 8, 13, 18, 23, 28, 33};

// Compares all four channels, so a colour that differs only in its alpha is a different colour.
bool SameColor(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}

class TutorialTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    EngineOptions options;
    // A fixed seed makes the random draws, and so the shots and their bounces, repeat from run to
    // run.
    options.seed = 11;
    engine = std::make_unique<Engine>(options);
    engine->scenes.RegisterScene(0, "Loading", [this](Scene& scene) {
      ++firstSceneLoads;
      scene.CreateObject("FirstScene");
    });
    // The builder runs at each load and replaces pieces, so pointers taken from an earlier load
    // must not be kept. content is looked at here and not at registration: a test sets it before
    // Load.
    engine->scenes.RegisterScene(2, "Tutorial", [this](Scene& scene) {
      pieces = TutorialBuilder::BuildScene(scene, ShippedContent(), Shooting(), content ? *content : Shipped());
    });
  }
  // The idle time and the keep-awake flag belong to the process, not to the engine. They are put
  // back after the engine has gone, so that a test which changed them does not affect the next
  // one.
  void TearDown() override {
    engine.reset();
    OptionValues::waitingAuto = 6;
    Screen::KeepAwake(false);
    SaveFolderTest::TearDown();
  }

  // The screen size must be set before the scene is built, because the camera takes its size from
  // it at creation. The step afterwards lets the new scene run its first frame.
  void Load(int width = 540, int height = 960) {
    Renderer::Current().SetOffscreenSize(width, height);
    engine->scenes.LoadSceneNow(2);
    engine->Step();
  }
  TutorialScript& Script() const { return *pieces.script; }
  HexaGrid& Grid() const { return *pieces.field.grid; }
  NewBulletsController& Balls() const { return *pieces.field.balls; }
  bool InTutorial() const { return engine->scenes.ActiveSceneIndex() == 2; }

  // Counts simulated frames of 1/60 s, not real time, and stops early if the tutorial gives way to
  // another scene.
  void Seconds(double s) {
    for (double t = 0; t < s && InTutorial(); t += 1.0 / 60) engine->Step();
  }
  // Steps until the script is at `stage` (bounded).
  void UntilStage(int stage) {
    // At most 600 steps, which is 10 s of play. The loop also stops when the script is already
    // past the wanted stage, and the equality check then reports it.
    for (int i = 0; i < 60 * 10 && InTutorial() && Script().Stage() < stage; ++i) engine->Step();
    ASSERT_EQ(Script().Stage(), stage);
  }
  // The bricks gone as play would break them, between two frames (the danger ring stays); the stage
  // notices at a fixed step.
  void ClearBoard() const {
    // Emptying the cells directly uses no ball and gives no hit, so the stage sees only that its
    // bricks are gone.
    for (GridObject* cell : Grid().GiveBricksThatHaveSomething()) cell->SetEmpty();
  }

  // The board lies at z = 0. The depth that the camera returns is dropped.
  Vector2 ScreenOf(Vector2 world) const {
    const Vector3 s = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // The tap is queued for the coming frame, which the first step plays. The second step runs one
  // more frame, so that the caller sees the effect of the tap.
  void TapScreen(Vector2 screen) {
    Input::Current().QueueTap(screen, Time::FrameCount() + 1);
    engine->Step();
    engine->Step();
  }
  void Tap(Vector2 world) { TapScreen(ScreenOf(world)); }
  // Taps the middle of the button on the screen, so the press takes the same way through the input
  // as a player's would.
  void PressSkip() {
    const Rect r = pieces.skipButton->GetComponent<RectTransform>()->ScreenRect();
    TapScreen({r.x + r.width / 2, r.y + r.height / 2});
  }
  // Gives indexes into allBricks, the same numbering as the layouts, so the result can be compared
  // directly with LayoutCells.
  std::set<int> FullCells() const {
    std::set<int> out;
    for (std::size_t i = 0; i < Grid().allBricks.size(); ++i) {
      if (Grid().DetectFullBrick(Grid().allBricks[i])) out.insert(static_cast<int>(i));
    }
    return out;
  }
  static std::set<int> LayoutCells(int block) {
    std::set<int> out;
    const auto& bricks = Shipped().tutorialBlocks.blocks.at(static_cast<std::size_t>(block)).bricks;
    // Starts at 1: a brick that a layout put in cell 0 would not be expected on the board.
    for (std::size_t i = 1; i < bricks.size(); ++i) {
      if (bricks[i].isFull) out.insert(static_cast<int>(i));
    }
    return out;
  }
  // Searches the persistent scene too, since balls kept there would outlive the tutorial. Balls
  // that exist but are switched off add 0.
  int ActiveBalls() const {
    int n = 0;
    for (auto* b : engine->ActiveScene().FindObjectsOfType<LinealCustomRigidBody>(false)) n += b->gameObject->ActiveInHierarchy();
    for (auto* b : engine->PersistentScene().FindObjectsOfType<LinealCustomRigidBody>(false)) n += b->gameObject->ActiveInHierarchy();
    return n;
  }
  void Picture(const std::string& name) const {
    const char* dir = std::getenv("INWARD_WRITE_PICTURES");
    if (!dir) return;
    Renderer::Current().RenderPicture().SavePng(std::string(dir) + "/" + name + ".png");
  }

  std::unique_ptr<Engine> engine;
  // Points into the scene loaded last and owns nothing.
  TutorialBuilder::Pieces pieces;
  // Null means the shipped content. Otherwise it is borrowed and must stay alive while the scene
  // is built.
  const TutorialContent* content = nullptr;
  int firstSceneLoads = 0;
};

// Registered as the program registers it, from the shipped content: scene 2 builds, runs and
// returns to scene 0.
TEST_F(TutorialTest, TheRegisteredSceneBuildsFromTheShippedContentAndReturnsToSceneZero) {
  // Takes the place of the fixture's registration for index 2. pieces stays empty in this test, so
  // the script and the button are looked up in the scene.
  engine->scenes.RegisterScene(2, "Tutorial", TutorialBuilder::Build);
  engine->scenes.LoadSceneNow(2);
  engine->Step();
  auto* script = engine->ActiveScene().FindObjectOfType<TutorialScript>();
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(WS::tutorialMode);
  EXPECT_EQ(script->firstText.value, Shipped().texts[0]);
  EXPECT_EQ(script->eighthText.value, Shipped().texts[7]);
  EXPECT_EQ(script->tutorialBlocks.blocks.size(), Shipped().tutorialBlocks.blocks.size());
  // Three seconds is well past the start of stage 1 at 1.5 s. The script stays there, because
  // nothing breaks its bricks.
  for (int i = 0; i < 60 * 3; ++i) engine->Step();
  ASSERT_EQ(script->Stage(), 1);
  // Stage 1 uses layout 4, not layout 0.
  EXPECT_EQ(script->BrickPositions().size(), LayoutCells(4).size());
  auto* skip = engine->ActiveScene().FindObjectByName("SkipButton", true)->GetComponent<Button>();
  skip->onClick.Invoke();
  engine->Step();
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  EXPECT_FALSE(WS::tutorialMode);
}

TEST(TutorialContentTest, TheShippedTextsAndLayoutsAreWhatTheStagesNeed) {
  const TutorialContent& c = Shipped();
  ASSERT_TRUE(c.valid);
  // One text for each of the seven stages and one for the closing.
  ASSERT_EQ(c.texts.size(), 8u);
  for (const std::string& t : c.texts) EXPECT_FALSE(t.empty());
  // Index 4 must exist, because the first stage is taken from it.
  ASSERT_GE(c.tutorialBlocks.blocks.size(), 5u);
  for (const SingleBlock& b : c.tutorialBlocks.blocks) {
    ASSERT_EQ(b.bricks.size(), ShippedContent().cells.size()) << b.nam;
    int bricks = 0;
    for (std::size_t i = 0; i < b.bricks.size(); ++i) {
      if (!b.bricks[i].isFull) continue;
      ++bricks;
      EXPECT_EQ(b.bricks[i].powerUpValue, 0) << b.nam << " cell " << i;
      EXPECT_GT(ShippedContent().cells[i].hex, ShippedContent().ring) << b.nam << " cell " << i << " is in the ring";
    }
    EXPECT_GE(bricks, 1) << b.nam;
    EXPECT_LE(bricks, 6) << b.nam << ": a few taps clear a stage";
  }
  // The first stage's bricks take one hit each: its balls have one.
  for (const BricksBlock& b : c.tutorialBlocks.blocks[4].bricks) {
    if (b.isFull) {
      EXPECT_EQ(b.health, 1);
    }
  }
}

TEST(TutorialContentTest, BrokenContentIsLoggedAndLoadsNothingHalfWay) {
  // The process id keeps test programs that run at the same time out of each other's folder.
  const std::string folder = std::filesystem::temp_directory_path() / ("inward-tutorial-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string good;
  {
    std::ifstream in(AssetsFolder() + "/tutorial/tutorial.json");
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Returns a changed copy with the first match replaced, so the good text serves several cases.
  // If nothing matches, the copy is still good and the case fails at the valid check.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  const struct {
    const char* name;
    std::string text;  // empty: no file
    const char* logged;
  } cases[] = {
      {"missing", "", "cannot be read"},
      {"not json", "{\"texts\": [", "not a JSON object"},
      {"seven texts", "{\"texts\": [\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"], \"tutorialBlocks\": {\"blocks\": []}}", "eight texts"},
      {"bad record", replaced(" b3 ", " q3 "), "bad record"},
      {"row short", replaced(" b3 ", " "), "records for"},
      {"no layouts", "{\"texts\": []}", "tutorialBlocks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/t.json";
    // Removes the file of the case before, so that "missing" really has none and no case reads old
    // text.
    std::filesystem::remove(path);
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    if (!c.text.empty()) std::ofstream(path) << c.text;
    LogCapture log;
    const TutorialContent t = TutorialContent::Load(path, ShippedContent());
    if (c.logged) {
      EXPECT_FALSE(t.valid);
      EXPECT_TRUE(log.Contains("TUTORIAL CONTENT")) << "logged";
      EXPECT_TRUE(log.Contains(c.logged));
    }
    // Even a failed load leaves eight texts, empty if need be, so the script can index them by
    // stage.
    EXPECT_EQ(t.texts.size(), 8u);
    for (const SingleBlock& b : t.tutorialBlocks.blocks) {
      EXPECT_TRUE(b.bricks.empty() || b.bricks.size() == ShippedContent().cells.size()) << "whole or nothing";
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(TutorialCameraTest, TheSizeFitsNarrowScreens) {
  EXPECT_NEAR(TutorialScript::CameraSize(0.5f), 6.37f, 0.005f);
  // From 0.58 upwards the size stays at 5.55. Narrower screens need more height to keep the
  // board's width in view.
  EXPECT_FLOAT_EQ(TutorialScript::CameraSize(0.58f), 5.55f);
  EXPECT_FLOAT_EQ(TutorialScript::CameraSize(0.75f), 5.55f);
  // The growth is a sixth power less 1.75, with 1.27 = 1.67 - 0.4 as its base. The same rule at
  // 0.5 gives 1.17^6 - 1.75 = 0.815 and so 6.365. At 0.58 it would give about -0.07, and the size
  // stays at 5.55.
  EXPECT_NEAR(TutorialScript::CameraSize(0.4f), 5.55f + std::pow(1.27f, 6.f) - 1.75f, 1e-4f);
}

TEST_F(TutorialTest, TheCameraFitsTheScreenAtCreation) {
  const struct {
    int width, height;
    float size;
  } cases[] = {{500, 1000, 6.365f}, {580, 1000, 5.55f}, {1080, 2340, 6.915f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Load(c.width, c.height);
    EXPECT_NEAR(pieces.camera->orthographicSize, c.size, 0.01f);
  }
}

TEST_F(TutorialTest, EveryStagePlacesItsLayoutInGreyWithItsHitsAndTheSkipButtonShowsUntilTheClosingText) {
  // Both values are set to the opposite of what the tutorial needs, so the checks after Load prove
  // that it sets them itself.
  WS::crrentMode = true;
  Time::SetTimeScale(0.6f);  // the menu's slow-motion start, cut short by the options' tutorial button
  Load();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f) << "the tutorial plays at full speed";
  EXPECT_TRUE(WS::tutorialMode);
  EXPECT_FALSE(WS::crrentMode) << "the Hits mode";
  EXPECT_FALSE(pieces.skipButton->gameObject->ActiveSelf());
  EXPECT_TRUE(SameColor(pieces.textBg->color, Color::Clear()));
  EXPECT_TRUE(FullCells().empty());

  // 1 s, then the pause between stages (0.5 s), then stage 1.
  Seconds(1.4);
  // 1.4 s lies between the end of the first second and the start of stage 1 at 1.5 s, so only the
  // pause background shows.
  EXPECT_EQ(Script().Stage(), 0);
  EXPECT_TRUE(SameColor(pieces.textBg->color, TutorialScript::pauseBg));
  UntilStage(1);
  EXPECT_NEAR(Time::GameTimeNow(), 1.5f, 0.05f);

  // k counts the stages already cleared, which is also what progress holds while stage k + 1 is on
  // the board.
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE("stage " + std::to_string(k + 1));
    if (k > 0) UntilStage(k + 1);
    EXPECT_EQ(Balls().hits, kHitsAfter[k]);
    // The layout's cells and no others: a brick left from the stage before would show here as well
    // as a missing one.
    EXPECT_EQ(FullCells(), LayoutCells(TutorialScript::stageBlocks[static_cast<std::size_t>(k)]));
    for (GridObject* cell : Grid().GiveBricksThatHaveSomething()) {
      EXPECT_TRUE(SameColor(cell->brickRenderer->color, TutorialScript::brickGrey)) << cell->gameObject->name;
    }
    EXPECT_EQ(pieces.targetText->text, Shipped().texts[static_cast<std::size_t>(k)]);
    EXPECT_TRUE(SameColor(pieces.textBg->color, TutorialScript::stageBg));
    EXPECT_TRUE(pieces.skipButton->gameObject->ActiveSelf());
    EXPECT_EQ(Script().progress, k);
    Picture("tutorial-stage" + std::to_string(k + 1));
    ClearBoard();
  }
  UntilStage(8);
  const float closingAt = Time::GameTimeNow();
  EXPECT_EQ(Balls().hits, 33);
  EXPECT_EQ(pieces.targetText->text, Shipped().texts[7]);
  EXPECT_FALSE(pieces.skipButton->gameObject->ActiveSelf()) << "hidden during the closing text";
  EXPECT_TRUE(FullCells().empty());
  Picture("tutorial-closing");

  // The closing text for 2.5 s, then scene 0.
  while (InTutorial() && Time::GameTimeNow() - closingAt < 2.45f) engine->Step();
  // 2.45 s is just short of the 2.5 s of closing text. The next 0.1 s crosses the end, so the text
  // is held to its length from both sides.
  EXPECT_TRUE(InTutorial());
  Seconds(0.1);
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  EXPECT_EQ(firstSceneLoads, 1);
  EXPECT_FALSE(WS::tutorialMode);
}

TEST_F(TutorialTest, AStageClearedByItsFirstBallEndsAtTheNextFixedStepThenWaitsThePause) {
  Load();
  UntilStage(1);
  // Every brick but one gone; the first ball at the last one, straight from the launcher.
  std::vector<GridObject*> bricks = Grid().GiveBricksThatHaveSomething();
  ASSERT_FALSE(bricks.empty());
  // The one brick left has a health of 1, like the rest of stage 1, so a single hit must clear the
  // board.
  for (std::size_t i = 1; i < bricks.size(); ++i) bricks[i]->SetEmpty();
  const Vector3 target = bricks[0]->transform->Position();
  Tap({target.x, target.y});
  ASSERT_EQ(Balls().Stats().launched, 1);
  double clearedAt = 0;
  for (int i = 0; i < 600 && Grid().CountTotalBricks() > 0; ++i) {
    // Checked before each step: progress must not move while the brick stands.
    ASSERT_EQ(Script().progress, 0) << "the stage waits while a brick is left";
    engine->Step();
    // Overwritten after each step, so it ends as the time of the step that broke the last brick.
    clearedAt = Time::GameTimePrecise();
  }
  ASSERT_EQ(Grid().CountTotalBricks(), 0) << "the first ball broke the last brick";
  EXPECT_EQ(Balls().Stats().launched, 1);
  // The ball broke it inside a fixed step: the stage counted it at that step's check.
  EXPECT_EQ(Script().progress, 1);
  EXPECT_EQ(pieces.targetText->text, "") << "the pause clears the text";
  EXPECT_TRUE(SameColor(pieces.textBg->color, TutorialScript::pauseBg));

  // Cleared between two frames (outside any fixed step): nothing moves until the next fixed step.
  UntilStage(2);
  const double stageTwoAt = Time::GameTimePrecise();
  // The pause is timed from the clearing. One frame of slack is allowed, because the stage can
  // only start on a frame.
  EXPECT_NEAR(stageTwoAt - clearedAt, TutorialScript::pauseSeconds, 1.0 / 60 + 1e-3);
  ClearBoard();
  // A frame need not contain a fixed step, so the loop below steps until this count moves and does
  // not rely on one Step being enough.
  const std::uint64_t step = engine->time.fixedStepCount;
  EXPECT_EQ(Script().progress, 1) << "not counted outside a fixed step";
  while (engine->time.fixedStepCount == step) engine->Step();
  EXPECT_EQ(Script().progress, 2);
  const double endedAt = Time::GameTimePrecise();
  UntilStage(3);
  EXPECT_NEAR(Time::GameTimePrecise() - endedAt, TutorialScript::pauseSeconds, 1.0 / 60 + 1e-3);
}

TEST_F(TutorialTest, TheLauncherIsGreyAndTheBallsWhiteWhateverThePlayerChose) {
  // Strong colours set before Load, so a tutorial that kept the player's choice would fail the
  // checks below.
  WS::_ShooterColor = {0.9f, 0.1f, 0.1f, 1};
  WS::_BulletsColor = {0.1f, 0.2f, 0.9f, 1};
  Load();
  EXPECT_TRUE(SameColor(WS::_ShooterColor, {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(SameColor(WS::_BulletsColor, Color::White()));
  auto* arrow = pieces.field.launcher->arrowAnchor->Owner().Child(0)->GetComponent<SpriteRenderer>();
  EXPECT_TRUE(SameColor(arrow->color, {0.5f, 0.5f, 0.5f, 1}));
  UntilStage(1);
  Tap({0, 3});
  ASSERT_EQ(Balls().ballsThatAreMoving.size(), 1u);
  const Color c = Balls().ballsThatAreMoving[0]->ren->color;
  // Equal channels mean a grey without tint. Each ball may still differ in brightness, within the
  // controller's two limits.
  EXPECT_FLOAT_EQ(c.r, c.g);
  EXPECT_FLOAT_EQ(c.g, c.b);
  EXPECT_GE(c.r, Balls().randomColorsLow - 1e-4f);
  EXPECT_LE(c.r, Balls().randomColorsHigh + 1e-4f);
  EXPECT_TRUE(SameColor(arrow->color, {0.5f, 0.5f, 0.5f, 1})) << "a tutorial shot leaves the arrow as it is";
}

TEST_F(TutorialTest, InTheTutorialATapFiresOneBallAndBreakingBricksScoresNothing) {
  Load();
  UntilStage(1);
  // Three taps must launch exactly three balls. A launcher that fired a burst for each tap would
  // show a higher count.
  for (int i = 0; i < 3; ++i) Tap({0, 3});
  EXPECT_EQ(Balls().Stats().launched, 3);
  EXPECT_FALSE(pieces.field.launcher->isShooting);
  const Vector3 target = Grid().GiveBricksThatHaveSomething().at(0)->transform->Position();
  // This shot goes straight at a brick, and the three seconds give the ball time to arrive and any
  // end of turn time to begin.
  Tap({target.x, target.y});
  Seconds(3);
  EXPECT_GE(Balls().Stats().bricksBroken, 1);
  EXPECT_EQ(Balls().Stats().scoreGained, 0);
  EXPECT_FALSE(Balls().lockCoroutine) << "no end of turn, no generation";
}

// Skipped with balls in flight, the ball set's removal running and automatic shooting on, the
// tutorial leaves nothing behind in the scene that follows.
TEST_F(TutorialTest, SkippingAtAnyStageLeavesNothingBehind) {
  // The same engine serves all seven rounds, so anything left by one skip would also be carried
  // into the next.
  for (int stage = 1; stage <= 7; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    Load();
    // Clears the stages before the wanted one. The wanted stage keeps its bricks.
    for (int k = 1; k < stage; ++k) {
      UntilStage(k);
      ClearBoard();
    }
    UntilStage(stage);
    Tap({2, 3});
    Tap({-2, 3});
    Tap({0, 0});  // the launcher's centre: automatic shooting on, a shot at a brick
    // These three make sure that there is something to clean up: without them the checks after the
    // skip could pass with nothing running.
    ASSERT_TRUE(pieces.field.launcher->shootingItself);
    ASSERT_TRUE(Screen::KeptAwake());
    ASSERT_GT(Balls().ballsThatAreMoving.size(), 0u);
    // A scaled clock the tutorial did not set itself (a freeze or slow motion of the game's own).
    if (stage % 2 == 0) Time::SetTimeScale(0.5f);
    PressSkip();
    ASSERT_EQ(engine->scenes.ActiveSceneIndex(), 0);
    EXPECT_FALSE(WS::tutorialMode);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(Screen::KeptAwake()) << "the screen may sleep again";
    EXPECT_EQ(ActiveBalls(), 0);
    const std::size_t routines = engine->RoutineCount();
    // Taken after the skip, because the count grows by one with each round.
    const int loads = firstSceneLoads;
    // 25 s of play in scene 0. A routine of the tutorial that was only waiting would wake in this
    // time and load scene 0 again or change the mode.
    for (int i = 0; i < 60 * 25; ++i) engine->Step();  // past the stuck-ball watch and any pause
    EXPECT_EQ(engine->RoutineCount(), routines);
    EXPECT_EQ(engine->RoutineCount(), 0u) << "nothing of the tutorial runs on";
    EXPECT_EQ(firstSceneLoads, loads) << "scene 0 loads once";
    EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
    EXPECT_FALSE(WS::tutorialMode);
  }
}

TEST_F(TutorialTest, ATutorialSceneReplacedFromElsewhereStillClearsTheTutorialMode) {
  Load();
  UntilStage(1);
  ClearBoard();
  UntilStage(2);
  // Unlike LoadSceneNow, this request is carried out by the next step. The skip button plays no
  // part, so clearing the mode cannot depend on it.
  engine->scenes.LoadScene(0);
  engine->Step();
  ASSERT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  EXPECT_FALSE(WS::tutorialMode) << "the game that follows scores";
}

TEST_F(TutorialTest, BrokenContentStillRunsToTheEndWithoutLayouts) {
  TutorialContent broken;  // nothing read: no texts, no layouts
  // Keeps the loader's promise of eight texts, here all empty.
  broken.texts.resize(8);
  content = &broken;
  LogCapture log;
  Load();
  // With no bricks to wait for, the first second, eight pauses of 0.5 s and the closing text come
  // to about 7.5 s, well inside the limit of 20 s.
  for (int i = 0; i < 60 * 20 && InTutorial(); ++i) engine->Step();
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  EXPECT_TRUE(log.Contains("TUTORIAL HAS NO LAYOUT"));
}

// As a player sees it at 9:16 and 9:21: the stage box across the top and SKIP at the bottom keep
// clear of every cell of the board, and the text stays inside its box.
TEST_F(TutorialTest, TheStageBoxAndSkipKeepClearOfTheBoardAt9x16And9x21) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{540, 960}, Size{1080, 2340}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    Load(size.width, size.height);
    // Starts above any screen, then falls to the centre of the lowest cell. Screen y grows
    // upwards.
    float boardBottom = 1e9f;
    for (GridObject* cell : Grid().allBricks) {
      const Vector2 s = ScreenOf({cell->transform->Position().x, cell->transform->Position().y});
      boardBottom = std::min(boardBottom, s.y);
    }
    // 0.3 world units in pixels, used as the allowance around a cell's centre, since the positions
    // compared are centres and not edges.
    const float cellPixels = ScreenOf({0.3f, 0}).x - ScreenOf({0, 0}).x;
    const Rect box = pieces.textBg->GetComponent<RectTransform>()->ScreenRect();
    const Rect skip = pieces.skipButton->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LT(box.y + box.height, static_cast<float>(size.height)) << "inside the screen";
    EXPECT_NEAR(box.x + box.width / 2, size.width / 2.f, 1.f);
    EXPECT_GT(skip.y, 0.f);
    // The top edge of SKIP against the lower edge of the lowest cell.
    EXPECT_LT(skip.y + skip.height, boardBottom - cellPixels) << "SKIP below the board";
    for (int stage = 1; stage <= 7; ++stage) {
      UntilStage(stage);
      for (const Vector2 b : Script().BrickPositions()) {
        EXPECT_LT(ScreenOf(b).y + cellPixels, box.y) << "stage " << stage << ": a brick under the text box";
      }
      const Vector2 text = pieces.targetText->PreferredSize();
      // Pixels for one unit of the interface: the box is as wide as the reference width less a
      // margin on each side.
      const float perUnit = box.width / (ui::referenceWidth - 2 * ui::margin);
      // Estimates the wrapped height: the text's width on one line over the width it has, rounded
      // up, gives the number of lines. A text 2.3 times as wide as its place takes 3 lines, so
      // three times its height must fit the box.
      EXPECT_LE(std::ceil(text.x / (pieces.targetText->GetComponent<RectTransform>()->ScreenRect().width / perUnit)) *
                    text.y * perUnit,
                box.height) << "stage " << stage << ": the text fits its box";
      // Puts a ball in flight for the picture that follows. Its hit does not matter, because the
      // board is emptied afterwards.
      if (!Script().BrickPositions().empty()) Tap(Script().BrickPositions().front());
      Seconds(0.15);
      Picture("tutorial-stage" + std::to_string(stage) + "-" + name);
      ClearBoard();
    }
    UntilStage(8);
    Picture("tutorial-closing-" + name);
  }
}

// An automatic player: one press on the launcher's centre, then the launcher clears every stage by
// itself; and a player that taps each brick it is shown.
TEST_F(TutorialTest, OnePressOnTheLauncherPlaysTheWholeTutorialByItself) {
  // The idle time before an automatic shot is the player's option; 6 s is its default.
  for (const float idle : {1.f, 6.f}) {
    SCOPED_TRACE("idle " + std::to_string(idle));
    // Set before Load, so the launcher has this idle time from its first frame. TearDown puts the
    // default back.
    OptionValues::waitingAuto = idle;
    Load();
    UntilStage(1);
    Tap({0, 0});
    ASSERT_TRUE(pieces.field.launcher->shootingItself);
    const float started = Time::GameTimeNow();
    // At most 36000 frames, or 600 s of play, so a tutorial that gets stuck ends in a failed check
    // and not in an endless loop.
    int frames = 0;
    while (InTutorial() && frames++ < 60 * 600) engine->Step();
    EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0) << "cleared every stage";
    const float seconds = Time::GameTimeNow() - started;
    std::printf("automatic shooting, %.0f s idle: the tutorial took %.1f s\n", idle, seconds);
    // 60 s for an idle time of 1 s and 260 s for 6 s. The limit grows with the idle time, because
    // each automatic shot waits for it first.
    EXPECT_LT(seconds, 40 * idle + 20) << "a few shots a stage";
  }
}

TEST_F(TutorialTest, APlayerTappingTheShownBricksClearsEveryStageInAFewTaps) {
  Load();
  // Indexed by the stage number itself, so entry 0 stays unused.
  int taps[8] = {};
  int frames = 0;
  while (InTutorial() && frames++ < 60 * 600) {
    const int stage = Script().Stage();
    const std::vector<Vector2> bricks = Script().BrickPositions();
    // Taps only when no ball is moving, so each tap is aimed at a brick that is still there and
    // the counts are not raised by shots made in vain. In the pauses and the closing text it only
    // steps.
    if (stage >= 1 && stage <= 7 && !bricks.empty() && Balls().ballsThatAreMoving.empty()) {
      Tap(bricks.front());
      ++taps[stage];
    } else {
      engine->Step();
    }
  }
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  for (int s = 1; s <= 7; ++s) {
    // At least one tap for each stage proves that it was really played and did not end by itself.
    // The upper limit keeps the layouts easy.
    EXPECT_GE(taps[s], 1) << "stage " << s;
    EXPECT_LE(taps[s], 12) << "stage " << s;
  }
  std::string figures;
  for (int s = 1; s <= 7; ++s) figures += " " + std::to_string(taps[s]);
  // Stores the counts in the test report as well as on the console.
  RecordProperty("taps", figures);
  std::printf("taps per stage:%s\n", figures.c_str());
}

}  // namespace
}  // namespace inward::test
