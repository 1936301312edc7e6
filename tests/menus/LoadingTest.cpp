// The loading scene as the game runs it: a headless engine over a fresh save folder, scene 0 built
// by its own builder, scenes 1 and 2 as markers of which one the loading chose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/LoadingBuilder.h"
#include "menus/LoadLevelFast.h"
#include "menus/LoadingMainGame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "state/StateTestSupport.h"
#include "state/ValueIsDetectedOnce.h"

namespace inward::test {
namespace {

class LoadingTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    Launch();
  }
  void TearDown() override {
    engine.reset();
    SaveFolderTest::TearDown();
  }

  // A new process: fresh stores and a fresh engine that opens scene 0.
  void Launch(bool load = true) {
    engine.reset();
    Relaunch();
    engine = std::make_unique<Engine>();
    entered.clear();
    engine->scenes.RegisterScene(0, "Loading", [this, load](Scene& s) {
      entered.push_back(0);
      pieces = LoadingBuilder::Build(s, load);
    });
    for (int index : {1, 2}) {
      engine->scenes.RegisterScene(index, "Marker", [this, index](Scene& s) {
        entered.push_back(index);
        s.CreateObject("Marker")->AddComponent<LoadLevelFast>();
      });
    }
    engine->scenes.LoadSceneNow(0);
  }

  // Frames until the active scene is no longer the loading scene (bounded).
  int RunLoading(int maxFrames = 60) {
    for (int i = 0; i < maxFrames && engine->scenes.ActiveSceneIndex() == 0; ++i) engine->Step();
    return engine->scenes.ActiveSceneIndex();
  }

  float BarScale() const { return pieces.bar->gameObject->transform.LocalScale().x; }

  std::unique_ptr<Engine> engine;
  LoadingBuilder::Pieces pieces;
  std::vector<int> entered;
};

TEST_F(LoadingTest, FirstStartPlaysTheTutorialAndEveryLaterStartTheGame) {
  EXPECT_EQ(RunLoading(), 2);
  EXPECT_TRUE(Has("FirstInfo.save"));
  // The tutorial's end loads scene 0 again, which now finds "Tut" and opens the game.
  engine->FindObjectOfType<LoadLevelFast>()->LoadLevelInt(0);
  engine->Step();
  EXPECT_EQ(RunLoading(), 1);
  EXPECT_EQ(entered, (std::vector<int>{0, 2, 0, 1}));

  Launch();
  EXPECT_EQ(RunLoading(), 1);
  EXPECT_EQ(entered, (std::vector<int>{0, 1}));
}

TEST_F(LoadingTest, TheTutorialReplayFromTheOptionsForgetsTut) {
  EXPECT_EQ(RunLoading(), 2);
  Launch();
  EXPECT_EQ(RunLoading(), 1);
  // What the options' tutorial button does: forget "Tut", load scene 0 at once.
  ValueIsDetectedOnce::ClearDetectForever("Tut");
  engine->FindObjectOfType<LoadLevelFast>()->LoadLevelInt(0);
  engine->Step();
  EXPECT_EQ(RunLoading(), 2);
  // ... and the replay is once only: a later start goes to the game again.
  Launch();
  EXPECT_EQ(RunLoading(), 1);
}

TEST_F(LoadingTest, TheDisplayFollowsTheProgress) {
  const struct {
    float progress;
    const char* text;
    float scale;
  } cases[] = {{0.5f, "56%", 0.555f},   {0.05f, "06%", 0.0555f}, {0.f, "00%", 0.f},
               {0.225f, "25%", 0.24975f}, {0.675f, "75%", 0.74925f}, {0.88f, "98%", 0.9768f}};
  LoadingMainGame& loading = *pieces.loading;
  loading.asyncOperation = std::make_shared<AsyncOperation>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    loading.asyncOperation->progress = c.progress;
    loading.UpdateText();
    EXPECT_EQ(pieces.progressText->text, c.text);
    EXPECT_NEAR(BarScale(), c.scale, 1e-5f);
    EXPECT_FLOAT_EQ(pieces.bar->gameObject->transform.LocalScale().y, 1);
  }
}

TEST_F(LoadingTest, HeldActivationStaysBelowOneAndShowsTheEngineSteps) {
  Launch(false);
  // Every frame's display while the load runs and is held.
  std::vector<std::string> texts;
  std::vector<float> progress;
  for (int i = 0; i < 12; ++i) {
    engine->Step();
    texts.push_back(pieces.progressText->text);
    if (pieces.loading->asyncOperation) progress.push_back(pieces.loading->asyncOperation->progress);
  }
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 0);
  std::vector<std::string> distinct;
  for (const std::string& t : texts)
    if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
  // The engine's load takes four frames to 0.9: its steps, then "100%" for good.
  EXPECT_EQ(distinct, (std::vector<std::string>{"00%", "25%", "50%", "75%", "100%"}));
  ASSERT_FALSE(progress.empty());
  for (float p : progress) EXPECT_LT(p, 1.f);
  EXPECT_GE(progress.back(), LoadingMainGame::doneProgress);
  // Allowed at last, the held scene activates at the end of the next frame.
  pieces.loading->asyncOperation->allowSceneActivation = true;
  const std::shared_ptr<AsyncOperation> op = pieces.loading->asyncOperation;
  engine->Step();
  EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 2);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
}

TEST_F(LoadingTest, WithoutLoadTheSceneStaysAtOneHundredAndNeverActivates) {
  Launch(false);
  EXPECT_EQ(RunLoading(120), 0);
  EXPECT_EQ(pieces.progressText->text, "100%");
  EXPECT_FLOAT_EQ(BarScale(), 1);
  const AsyncOperation& op = *pieces.loading->asyncOperation;
  EXPECT_FALSE(op.allowSceneActivation);
  EXPECT_FALSE(op.isDone);
  EXPECT_LT(op.progress, 1.f);
  EXPECT_GE(op.progress, 0.89f);
  EXPECT_EQ(entered, (std::vector<int>{0}));
}

TEST_F(LoadingTest, TheVersionLabelNamesTheApplicationsVersion) {
  engine->Step();
  EXPECT_EQ(pieces.versionText->text, "Ver. " + Application::Version());
  EXPECT_NE(Application::Version(), "0.0.0");
}

}  // namespace
}  // namespace inward::test
