// The options panel through its buttons in a headless scene over real files: every option's cycle
// of values, the fresh-install defaults, the volume steps on the mixer, the colours among the
// unlocked, the extra-ball reduction, the classic label, out-of-range stored values, opening and
// closing, the tutorial replay, the cloud button and the ball-upgrade test controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/AnimateBackground.h"
#include "game/CloudSaveRole.h"
#include "game/SignInRole.h"
#include "app/scenes/GameSceneBuilder.h"
#include "menus/OptionsTestSupport.h"
#include "state/Mezcla_Storing.h"
#include "platform/io/Settings.h"
#include "platform/ui/UiImage.h"
#include "state/ValueIsDetectedOnce.h"

namespace inward::test {
namespace {

// Expected colour labels come from the panel's own lookup, so these tests check that label and
// index agree without keeping a second list of names.
std::string Name(int index) { return OptionsControl::ColorNameOf(index); }

// Each press is checked three times: on the label and published value, in the record on file, and
// again after LoadEverything has read that record back. As the reload comes before the next press,
// every later press counts from the stored value and not from what the previous one left in
// memory.
TEST_F(OptionsTest, EveryOptionCyclesItsValuesStoresThemAndReadsThemBackInANewRun) {
  // The colours have to be unlocked before the rows below run: with 1 and 9 open the colour
  // buttons walk 0, 1, 9 and back to 0.
  Unlock({1, 9});
  Build();
  const ColorsForItems& colours = StoredColorsData::colorSource;
  ASSERT_FALSE(colours.time.empty());
  ASSERT_GE(colours.classic.size(), 1u);
  struct Step {
    std::string label;
    int stored;        // the file's value (a bool as 0 or 1)
    // One numeric column serves waits, decibels, flags and colour indexes. It is compared within
    // 1e-6 because a float such as 0.001f is not exactly the double 0.001.
    double published;  // what the rest of the game reads
  };
  const struct {
    const char* what;
    // Buttons and labels are numbered separately: button 7 writes label 5, and button 10 writes
    // label 8.
    int button, label;
    const char* key;
    // Picks the field of the stored record to compare, bool_value or int_value. The "animated" key
    // holds the disabled flag, so the first press shows "No" and stores 1.
    bool isBool;
    std::function<double()> published;
    // The steps build on each other, starting from the fresh-install value. The online wait begins
    // at Slow (1, published as 7), so the first press must give Fast (2, published as 2) and the
    // second must return to Slow.
    std::vector<Step> steps;  // after each press
  } cases[] = {
      {"online wait", 0, 0, "theOnlineWait", false, [] { return OptionValues::waitingOnline; },
       {{"Fast", 2, 2}, {"Slow", 1, 7}, {"Fast", 2, 2}}},
      {"auto wait", 1, 1, "theAutoWait", false, [] { return OptionValues::waitingAuto; },
       {{"No", 2, 0.001}, {"Yes", 1, 3}}},
      {"upload Time", 2, 2, "upScoreTime", true, [] { return OptionValues::uploadTime ? 1.0 : 0.0; },
       {{"Yes", 1, 1}, {"No", 0, 0}}},
      {"upload Hits", 3, 3, "upScoreHits", true, [] { return OptionValues::uploadHits ? 1.0 : 0.0; },
       {{"Yes", 1, 1}, {"No", 0, 0}}},
      {"volume", 4, 4, "theVolume", false, [this] { return VolumeDb(); }, {{"90%", 1, -4}, {"80%", 2, -8}}},
      {"animated background", 7, 5, "animated", true, [] { return OptionValues::animateDisabled ? 1.0 : 0.0; },
       {{"No", 1, 1}, {"Yes", 0, 0}}},
      {"launcher colour", 10, 8, "shooter_color", false, [] { return WS::shooterColor; },
       {{Name(1), 1, 1}, {Name(9), 9, 9}, {"White", 0, 0}, {Name(1), 1, 1}}},
      {"ball colour", 11, 9, "bullets_color", false, [] { return WS::bulletsColor; },
       {{Name(1), 1, 1}, {Name(9), 9, 9}, {"White", 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t s = 0; s < c.steps.size(); ++s) {
      const Step& step = c.steps[s];
      SCOPED_TRACE("press " + std::to_string(s + 1));
      Press(c.button);
      EXPECT_EQ(LabelText(c.label), step.label);
      EXPECT_NEAR(c.published(), step.published, 1e-6);
      const Storing_FilePtr stored = StoredAfterRelaunch(c.key);
      // Stops the test when nothing was stored under the key, since the next line dereferences the
      // record.
      ASSERT_TRUE(stored);
      EXPECT_EQ(c.isBool ? (stored->part.bool_value ? 1 : 0) : stored->part.int_value, step.stored);
      // The new run reads the file and shows the same.
      options->LoadEverything();
      EXPECT_EQ(LabelText(c.label), step.label);
      EXPECT_NEAR(c.published(), step.published, 1e-6);
    }
  }
}

TEST_F(OptionsTest, AFreshInstallShowsTheDefaults) {
  // Built closed, yet the labels below must already hold their values: they do not wait for the
  // panel to be opened.
  Build(false);
  EXPECT_FALSE(pieces.panel->ActiveSelf()) << "closed at creation";
  EXPECT_EQ(LabelText(0), "Slow");
  EXPECT_FLOAT_EQ(OptionValues::waitingOnline, 7);
  EXPECT_EQ(LabelText(1), "Yes");
  EXPECT_FLOAT_EQ(OptionValues::waitingAuto, 3);
  EXPECT_EQ(LabelText(2), "No");
  EXPECT_EQ(LabelText(3), "No");
  EXPECT_FALSE(OptionValues::uploadTime || OptionValues::uploadHits);
  EXPECT_EQ(LabelText(4), "100%");
  EXPECT_FLOAT_EQ(VolumeDb(), 0);
  EXPECT_EQ(LabelText(5), "Yes");
  EXPECT_FALSE(OptionValues::animateDisabled);
  EXPECT_EQ(LabelText(7), "No");
  EXPECT_EQ(LabelText(8), "White");
  EXPECT_EQ(LabelText(9), "White");
  EXPECT_EQ(WS::_ShooterColor, Color::White());
  EXPECT_EQ(WS::_BulletsColor, Color::White());
  // The label reads balls in use over balls available, and one ball is there before any is earned,
  // so zero earned gives 01/01.
  EXPECT_EQ(LabelText(12), "01/01");
  EXPECT_EQ(LabelText(14), "Not Connected");
  // Nothing to choose yet: the colour and extra-ball buttons look and act disabled.
  for (int b : {10, 11, 16}) EXPECT_FALSE(OptionButton(b)->interactable) << b;
}

TEST_F(OptionsTest, VolumeWalksTheDecibelTableToSilenceAndTheEleventhPressComesBack) {
  Build();
  // Indexed by volume step. Steps 0 to 9 go down 4 dB each, and step 10 drops from -36 straight to
  // -80.
  const float table[] = {0, -4, -8, -12, -16, -20, -24, -28, -32, -36, -80};
  for (int press = 1; press <= 11; ++press) {
    Press(4);
    // Eleven steps make the cycle: press 10 gives step 10, "0%" and -80 dB, and press 11 gives
    // step 0, "100%" and 0 dB.
    const int step = press % 11;
    EXPECT_EQ(LabelText(4), std::to_string(100 - 10 * step) + "%") << press;
    EXPECT_FLOAT_EQ(VolumeDb(), table[step]) << press;
    if (step == 10) {
      // The plain decibel formula would give 10^(-80/20) = 0.0001 here, which this comparison
      // rejects, so the mixer has to treat the bottom step as a gain of exactly zero.
      EXPECT_FLOAT_EQ(sounds->defaultMixer->Gain(), 0) << "-80 dB is silence";
    }
  }
  EXPECT_EQ(LabelText(4), "100%");
  // The sample of the new volume: sound 1 of channel 1.
  bool sample = false;
  for (const Ref<AudioSource>& s : sounds->Channel(1)->allSources) sample = sample || (s && s->IsPlaying());
  EXPECT_TRUE(sample);
}

TEST_F(OptionsTest, ColoursStepOnlyThroughTheUnlocked) {
  // Only white: a press keeps white and stores 0.
  Build();
  // Called directly because the button is not interactable while white is the only colour, so a
  // click could not reach this case.
  options->SetShooterColor(true);
  EXPECT_EQ(LabelText(8), "White");
  EXPECT_EQ(StoredAfterRelaunch("shooter_color")->part.int_value, 0);

  // Flags past 10 (an edited list) name no colour and are passed over.
  LoadGameLocks();
  Unlock({1, 9, 13, 20});
  options->LoadEverything();
  EXPECT_TRUE(OptionButton(10)->interactable);
  std::vector<int> seen;
  // Four presses are needed to see the whole cycle: from 0 to 1, to 9, around to 0, and to 1
  // again.
  for (int i = 0; i < 4; ++i) {
    Press(10);
    seen.push_back(WS::shooterColor);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 9, 0, 1}));
  EXPECT_EQ(WS::_ShooterColor, OptionsControl::ColorOf(1));
  UiText* label = options->textButtons[8].Get();
  EXPECT_EQ(label->color, OptionsControl::ColorOf(1)) << "the name is drawn in its colour";
  EXPECT_EQ(WS::bulletsColor, 0) << "the ball colour is its own";
}

TEST_F(OptionsTest, ExtraBallsLeaveEarnedBallsOutOneByOneAndStartOver) {
  Build();
  SetLock(WS::currentPlusBalls, 3);
  options->LoadEverything();
  // Three earned balls and the one that is there from the start make four, with none left out yet.
  EXPECT_EQ(LabelText(12), "04/04");
  EXPECT_TRUE(OptionButton(16)->interactable);
  const char* expected[] = {"03/04", "02/04", "01/04", "04/04"};
  for (int i = 0; i < 4; ++i) {
    Press(16);
    EXPECT_EQ(LabelText(12), expected[i]);
    // The count left out runs 1, 2, 3 and then back to 0. It never reaches 4, so at least one ball
    // stays in play: 01/04 is followed by 04/04.
    EXPECT_EQ(WS::totalBulletsReduceInt, (i + 1) % 4);
  }
  // Fewer balls earned than left out (a new run's lock): brought back within them.
  WS::totalBulletsReduceInt = 3;
  SetLock(WS::currentPlusBalls, 1);
  options->LoadEverything();
  EXPECT_EQ(LabelText(12), "02/02");
  // A reduction of 3 no longer fits one earned ball. It starts over at 0 and is not cut down to 1,
  // which would have shown 01/02.
  EXPECT_EQ(WS::totalBulletsReduceInt, 0);
}

TEST_F(OptionsTest, TheClassicLabelIsLeftToTheSceneUntilTheButtonIsPressed) {
  Build();
  // A text that no option value produces, so that a reload which wrote to this label would be
  // noticed.
  options->textButtons[7]->text = "scene text";
  options->LoadEverything();
  EXPECT_EQ(LabelText(7), "scene text");
  Press(9);
  EXPECT_TRUE(WS::classicMode);
  EXPECT_EQ(LabelText(7), "Yes");
  options->LoadEverything();
  EXPECT_EQ(LabelText(7), "Yes");
  Press(9);
  EXPECT_FALSE(WS::classicMode);
  EXPECT_EQ(LabelText(7), "No");
  // Has comes first so that the lookup runs only when the file exists. A missing file and a file
  // without the key both count as not stored.
  EXPECT_FALSE(Has("stored_data.infovalues") &&
               Saving_StoringFile::ReturnValueInStored("classicMode")) << "the variant is never stored";
}

// Volume does not clamp to the nearer end: 57 comes back as step 0 (100%) and -3 as step 10 (0%).
// The online wait does, with 5 becoming Fast, the value 2. A colour that is locked or outside the
// table falls back to white.
TEST_F(OptionsTest, StoredValuesOutsideTheirRangeComeBackValidAndAreLogged) {
  const struct {
    const char* what;
    const char* key;
    int value;
    int label;
    std::string shown;
    // Whether the reload must log the key. Only the volume of 11 is accepted quietly: it is one
    // past the last step, 10, and wraps to 0 as a press would.
    bool logged;
  } cases[] = {
      {"volume far above", "theVolume", 57, 4, "100%", true},
      {"volume below", "theVolume", -3, 4, "0%", true},
      {"volume one above: an advance left it, the wrap rule", "theVolume", 11, 4, "100%", false},
      {"online wait above", "theOnlineWait", 5, 0, "Fast", true},
      {"auto wait below", "theAutoWait", -1, 1, "Yes", true},
      {"launcher colour past the table", "shooter_color", 99, 8, "White", true},
      {"launcher colour not unlocked", "shooter_color", 5, 8, "White", true},
      {"ball colour below", "bullets_color", -4, 9, "White", true},
  };
  Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreInt(c.key, c.value);
    // A new capture for each case, opened after the value is stored, so only messages from this
    // reload count. The check looks for the case's own key because bad values left by earlier
    // cases may be logged as well.
    LogCapture log;
    options->LoadEverything();
    EXPECT_EQ(LabelText(c.label), c.shown);
    EXPECT_EQ(log.Contains(c.key), c.logged);
  }
  // The colour index in range after a bad file, and the next press counts from the valid value.
  StoreInt("shooter_color", 99);
  options->LoadEverything();
  EXPECT_EQ(WS::shooterColor, 0);
  EXPECT_EQ(WS::_ShooterColor, Color::White());
  StoreInt("theVolume", 57);
  options->LoadEverything();
  // The load settled 57 on step 0, so this press makes step 1: 90%, -4 dB and a stored 1.
  Press(4);
  EXPECT_EQ(LabelText(4), "90%");
  EXPECT_FLOAT_EQ(VolumeDb(), -4);
  EXPECT_EQ(StoredAfterRelaunch("theVolume")->part.int_value, 1);
}

// The platform sign-in as the options find it: by its role, on an object that is not shown.
class CountingSignIn : public Component, public SignInRole {
public:
  // Counts calls instead of setting a flag, so that a second sign-in from one opening would show.
  void StartSignIn() override { ++starts; }
  int starts = 0;
};

TEST_F(OptionsTest, TheCornerButtonOpensTheReloadedPanelAndContinueGoesBackToTheMenu) {
  Build(false);
  // Changed after the build, so the 03/03 expected below can only come from the reload that
  // opening performs.
  SetLock(WS::currentPlusBalls, 2);
  WS::worldTokenB->part.bool_value = true;
  WS::worldTokenY->part.bool_value = true;
  GameObject* signInObject = engine->ActiveScene().CreateObject("SignIn");
  auto* signIn = signInObject->AddComponent<CountingSignIn>();
  // Hidden before the click: the panel has to find the sign-in even on an inactive object.
  signInObject->SetActive(false);
  ASSERT_TRUE(corner->Click());
  EXPECT_TRUE(pieces.panel->ActiveSelf());
  EXPECT_FALSE(menu->ActiveSelf());
  EXPECT_EQ(signIn->starts, 1);
  EXPECT_EQ(LabelText(12), "03/03") << "opening reloads";
  for (int i = 0; i < OptionsControl::tokenCount; ++i) {
    // Indexes 1 and 6 are the places of worldTokenB and worldTokenY, the two set above. A held
    // token shows its own shape material, and the others share the disabled one.
    const bool held = i == 1 || i == 6;
    EXPECT_EQ(options->meshRenderers[static_cast<std::size_t>(i)]->material,
              held ? options->clearedInfo[static_cast<std::size_t>(i)].shapeMat : options->unlitDisabled)
        << i;
  }
  ASSERT_TRUE(pieces.continueButton->Click());
  EXPECT_FALSE(pieces.panel->ActiveSelf());
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_TRUE(shownMenu->ActiveSelf()) << "the controller was asked to show the menu";
}

TEST_F(OptionsTest, TheAnimatedBackgroundOptionShowsAtOnce) {
  GameObject* o = nullptr;
  AnimateBackground* bg = nullptr;
  // Has to be added before Build, which runs it while making the scene. Both pointers stay null
  // until then.
  alsoBuild.push_back([&](Scene& scene) {
    o = scene.CreateObject("Background");
    bg = o->AddComponent<AnimateBackground>();
    bg->possibleColors = {Color::White(), Color::Black()};
    bg->mat = std::make_shared<Material>();
  });
  Build();
  ASSERT_TRUE(o->ActiveSelf());
  Press(7);
  EXPECT_FALSE(o->ActiveSelf());
  // The first press switched the whole object off, so this one has to reach a background that is
  // inactive.
  Press(7);
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_TRUE(bg->IsEnabled());
}

TEST_F(OptionsTest, TutorialReplayForgetsTheTutorialAndLoadsSceneZero) {
  bool loaded = false;
  engine->scenes.RegisterScene(0, "Loading", [&](Scene&) { loaded = true; });
  // Records the tutorial as seen, so that the replay has something to forget.
  ValueIsDetectedOnce::DetectForever("Tut");
  Build();
  Press(5);
  EXPECT_FALSE(loaded) << "at the end of the frame, not under the button's feet";
  engine->Step();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  Relaunch();
  // True means the name was not on record. Asking after the relaunch shows that the removal
  // reached the save folder and not just memory.
  EXPECT_TRUE(ValueIsDetectedOnce::DetectForever("Tut")) << "the next start opens the tutorial";
}

class RecordingCloud : public Component, public CloudSaveRole {
public:
  // The cloud role writes the result into the label it is handed. The options write their own text
  // only when no such component is found.
  void DecideSaveOrLoad(Ref<UiText> status) override {
    seen = status.Get();
    if (status) status->text = "Saved";
  }
  UiText* seen = nullptr;
};

TEST_F(OptionsTest, TheCloudButtonSaysNotConnectedUntilACloudSaveAnswers) {
  Build();
  // The label already reads "Not Connected" on a fresh install, so it is overwritten first to
  // prove that the press sets it.
  options->textButtons[14]->text = "something";
  Press(18);
  EXPECT_EQ(LabelText(14), "Not Connected");
  // Added after the build, so the cloud save must be looked up at the press and not remembered
  // from creation.
  auto* cloud = engine->ActiveScene().CreateObject("Cloud")->AddComponent<RecordingCloud>();
  Press(18);
  EXPECT_EQ(cloud->seen, options->textButtons[14].Get());
  EXPECT_EQ(LabelText(14), "Saved");
}

TEST_F(OptionsTest, UpgradeTestControlsAreHiddenUnlessAskedForAndSetTheStoredStep) {
  Build();
  EXPECT_FALSE(OptionButton(12)->gameObject->ActiveInHierarchy());
  // The switch takes effect when the panel is built, hence the second Build. It is turned off
  // right after that, before any assertion can end the test and leave it on.
  Settings::Set("debug.upgradeControls", true);
  Build();
  Settings::Set("debug.upgradeControls", false);
  // The test reads entries up to index 6, so a shorter table must stop it here.
  ASSERT_GE(nmc->bulletsIncrement.size(), 8u);
  ASSERT_TRUE(OptionButton(12)->gameObject->ActiveInHierarchy());
  Press(12);
  EXPECT_EQ(options->bulletsValue, 6);
  EXPECT_EQ(LabelText(10), "Bullets Value 6");
  EXPECT_EQ(LabelText(11), "Require " + std::to_string(nmc->bulletsIncrement[6]));
  // Step 6 is reached with the power-up value at index 5, one below the step. It goes wholly into
  // the Time total, with the Hits total at zero.
  EXPECT_EQ(LockValue(WS::totalScoreModeTime), nmc->PowerUpValue(5));
  EXPECT_EQ(LockValue(WS::totalScoreModeHits), 0);
  EXPECT_EQ(LockValue(WS::currentPlusBalls), 6) << "the step the totals reach";
  Press(13);
  Press(13);
  EXPECT_EQ(LockValue(WS::currentPlusBalls), 4);
  // Read only after the two presses down from 6, because buttons 14 and 15 change the entry of the
  // current step, now 4, by 100 up or down.
  const int before = nmc->bulletsIncrement[4];
  Press(14);
  EXPECT_EQ(nmc->bulletsIncrement[4], before + 100);
  EXPECT_EQ(LabelText(11), "Require " + std::to_string(before + 100));
  Press(15);
  EXPECT_EQ(nmc->bulletsIncrement[4], before);
  // The step is stored: a new run reads it.
  Relaunch();
  LoadGameLocks();
  EXPECT_EQ(LockValue(WS::currentPlusBalls), 4);
}

}  // namespace
}  // namespace inward::test

namespace inward::test {
namespace {

// Wired into the whole game scene as the scene builder would: the game controller loads the options
// at scene start through their role, and CONTINUE brings the real menu back.
TEST_F(OptionsTest, InTheGameSceneTheControllerLoadsTheOptionsAndContinueShowsTheMenu) {
  // Both values must be on file before the scene loads, as the test never calls LoadEverything
  // itself. Volume step 3 should show as 100 - 3 x 10 = 70%.
  StoreInt("theVolume", 3);
  // A stored 0 also publishes 0.001, the same wait as the 2 that a press stores for "No".
  StoreInt("theAutoWait", 0);
  GameScene game;
  // The builder fills the fixture's own corner, pieces and options, so helpers such as LabelText
  // read the panel inside the real game scene.
  engine->scenes.RegisterScene(1, "Game", [&](Scene& scene) {
    GameSceneOptions o;
    o.ignoreSlowStart = true;
    o.addSession = false;
    game = GameSceneBuilder::BuildGame(scene, ShippedContent(), {}, o);
    corner = scenes::AddButton(scene, game.menu, "OptionsButton", {1, 1}, {200, 120}, {-48, -48}, "OPTIONS",
                               Color::White(), Color::Black(), 40);
    static const std::vector<ClearedProperties> looks = ClearedBuilder::LoadShippedLooks();
    pieces = OptionsBuilder::Build(scene, nullptr, corner, game.menu, looks, game.field.sounds->defaultMixer);
    options = pieces.options;
    options->reference = game.field.reference;
  });
  engine->scenes.LoadSceneNow(1);
  // The scene's start runs in this first frame, and with it the controller's load of the options.
  engine->Step();
  EXPECT_EQ(LabelText(4), "70%");
  EXPECT_FLOAT_EQ(OptionValues::waitingAuto, 0.001f);
  ASSERT_TRUE(game.menu->ActiveSelf());
  ASSERT_TRUE(corner->Click());
  EXPECT_FALSE(game.menu->ActiveSelf());
  EXPECT_TRUE(pieces.panel->ActiveSelf());
  ASSERT_TRUE(pieces.continueButton->Click());
  EXPECT_TRUE(game.menu->ActiveSelf());
  EXPECT_FALSE(pieces.panel->ActiveSelf());
  EXPECT_FALSE(game.field.root->ActiveSelf()) << "the menu, not the game";
}

}  // namespace
}  // namespace inward::test
