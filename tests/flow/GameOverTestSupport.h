#pragma once
// The game-over panel in a headless game scene: the shipped field, the panel from its builder (in
// place of the heads-up builder's stand-in), the menu controller's upgrade part in slot 1 and the
// game controller in slot 0, over a fresh save folder with the game's locks loaded from the store.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/GameOverBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "flow/GameOverPanel.h"
#include "flow/NewMainControl.h"
#include "game/REF.h"
#include "game/StoredColorsData.h"
#include "menus/NewMenuControl.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"
#include "state/Saving_StoringFile.h"
#include "toolkit/SteppedAnimators.h"
#include "toolkit/StringEx.h"
#include "toolkit/Timeless.h"

namespace inward::test {

// Every lock of the game as the controller loads it: made with "0" and fetched from the store.
inline void LoadGameLocks() {
  const auto lock = [](MezclaPtr& field, std::string_view name) {
    field = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", LockPass::Of(name)));
  };
  WS::lckScore = Mzc::GenerateLock("0", LockPass::Of("lckScore"));
  lock(WS::m1HighScoreSt, "m1HighScoreSt");
  lock(WS::m1HighScoreNd, "m1HighScoreNd");
  lock(WS::m1HighScoreRd, "m1HighScoreRd");
  lock(WS::m2HighScoreSt, "m2HighScoreSt");
  lock(WS::m2HighScoreNd, "m2HighScoreNd");
  lock(WS::m2HighScoreRd, "m2HighScoreRd");
  lock(WS::totalScoreModeTime, "totalScoreModeTime");
  lock(WS::totalScoreModeHits, "totalScoreModeHits");
  lock(WS::currentPlusBalls, "currentPlusBalls");
  auto reduce = std::make_shared<Storing_File>();
  Corners::scoreReduceTotal = Saving_StoringFile::GenerateAndLoad(reduce, "red_uce");
}

inline int LockValue(const MezclaPtr& lock) { return Mzc::ToInt(Mzc::ReceiveInt(lock)); }
inline void SetLock(const MezclaPtr& lock, int value) { Mzc::OperationEqualsInt(lock, std::to_string(value)); }

class GameOverTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    LoadGameLocks();
    StoredColorsData::ResetForTesting();
    StoredColorsData::RunAtStart();
    GameSceneBuilder::AddCamera(engine->ActiveScene(), ShippedContent());
    BuildField();
    Scene& scene = engine->ActiveScene();
    engine->Destroy(field.gameOver->gameObject);  // the heads-up builder's stand-in
    const GameOverBuilder::Pieces pieces = GameOverBuilder::Build(scene, field.root);
    over = pieces.panel;
    over->reference = field.reference;
    nmc = GameOverBuilder::BuildMenuControl(scene, field.root);
    field.reference->Set(REF::menuControl, nmc);
    main = field.root->CreateChild("NewMainControl")->AddComponent<NewMainControl>();
    field.reference->Set(REF::mainControl, main);
    engine->Step();
  }
  void TearDown() override {
    Corners::scoreReduceTotal.reset();
    StoredColorsData::ResetForTesting();
    Timeless::transcurredDurations = {};
    FieldTest::TearDown();
  }

  // A game that has reached `score`, in a mode and variant, at `block`.
  void Playing(int score, bool timeMode = true, bool classic = false, int block = 3) {
    WS::crrentMode = timeMode;
    WS::classicMode = classic;
    WS::currentBlock = block;
    WS::lastScore = -1;
    Mzc::OperationEqualsInt(WS::lckScore, std::to_string(score));
    StoredColorsData::currentValuesUnlocking = {classic ? 2 : (timeMode ? 0 : 1), block};
  }
  // The running score rises to `score` (a later block of the same game).
  void Reaches(int score) { Mzc::OperationEqualsInt(WS::lckScore, std::to_string(score)); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  // Steps until the count-up is over (the exit button shows), bounded.
  void UntilExitShows(int maxFrames = 900) {
    for (int i = 0; i < maxFrames && !over->exitButton->gameObject->ActiveSelf(); ++i) engine->Step();
    ASSERT_TRUE(over->exitButton->gameObject->ActiveSelf()) << "the count-up did not finish";
  }
  // Steps until the count-up routine runs (the big score shows), bounded.
  void UntilCounting(int maxFrames = 300) {
    for (int i = 0; i < maxFrames && !over->actualScore->gameObject->ActiveSelf(); ++i) engine->Step();
    ASSERT_TRUE(over->actualScore->gameObject->ActiveSelf()) << "the count-up did not start";
  }

  std::vector<int> TimeTable() const { return {LockValue(WS::m1HighScoreSt), LockValue(WS::m1HighScoreNd), LockValue(WS::m1HighScoreRd)}; }
  void SetTimeTable(int a, int b, int c) {
    SetLock(WS::m1HighScoreSt, a);
    SetLock(WS::m1HighScoreNd, b);
    SetLock(WS::m1HighScoreRd, c);
  }

  GameOverPanel* over = nullptr;
  NewMenuControl* nmc = nullptr;
  NewMainControl* main = nullptr;
};

}  // namespace inward::test
