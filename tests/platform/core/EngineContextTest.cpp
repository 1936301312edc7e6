/*
 * Checks which state belongs to one engine by giving engines successive, nested and overlapping
 * lifetimes and reading the static Layers, Settings, Files and Debug calls before, during and
 * after them. Those calls take no engine argument, so they answer for whatever is current, and
 * block scopes or unique_ptr resets decide what that is. Layer names start afresh in each new
 * engine, while settings and the data path carry in, and changes made inside end with the engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/IoContext.h"
#include "platform/io/Settings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace inward {
namespace {

// What one engine names or sets is gone with it: the next engine (the next test) starts clean.
TEST(EngineContextTest, LayerNamesEndWithTheirEngine) {
  {
    Engine first;
    ASSERT_TRUE(Layers::Define(8, "Walls"));
    EXPECT_EQ(Layers::NameToLayer("Walls"), 8);
  }
  Engine second;
  EXPECT_EQ(Layers::NameToLayer("Walls"), -1);
  EXPECT_TRUE(Layers::Define(8, "Full")) << "the slot a dead engine named is free again";
  EXPECT_EQ(Layers::LayerToName(8), "Full");
  EXPECT_EQ(Layers::NameToLayer("UI"), Layers::UI) << "built-in names are there from the start";
}

TEST(EngineContextTest, InnermostEngineWinsAndTheOuterOneComesBack) {
  Engine outer;
  Layers::Define(8, "Full");
  Settings::Set("test.context", "outer");
  {
    Engine inner;
    EXPECT_EQ(Layers::NameToLayer("Full"), -1) << "layers start from the built-in names";
    EXPECT_EQ(Settings::GetString("test.context"), "outer") << "settings carry in";
    // Slot 8 already has a name in the outer engine, so this define and the set below must land in
    // the inner engine alone; the checks after the block read both outer values back.
    Layers::Define(8, "Walls");
    Settings::Set("test.context", "inner");
    EXPECT_EQ(Settings::GetString("test.context"), "inner");
  }
  EXPECT_EQ(Layers::LayerToName(8), "Full");
  EXPECT_EQ(Settings::GetString("test.context"), "outer");
}

TEST(EngineContextTest, EnginesThatEndOutOfOrderLeaveTheLiveOneCurrent) {
  auto first = std::make_unique<Engine>();
  Settings::Set("test.context", "first");
  auto second = std::make_unique<Engine>();
  Settings::Set("test.context", "second");
  // The older engine goes first here. A teardown that merely restored what was current before that
  // engine was made would leave no current engine, although the second one is still alive.
  first.reset();
  EXPECT_EQ(Engine::TryCurrent(), second.get());
  EXPECT_EQ(Settings::GetString("test.context"), "second");
  second.reset();
  EXPECT_TRUE(IoContext::Current().IsProcessDefault());
}

TEST(EngineContextTest, DataPathAndLogFileSetInsideAnEngineEndWithIt) {
  // The process id in the name keeps test processes running at the same time from writing to or
  // removing each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("inward-context-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string before = Files::PersistentDataPath();
  LogCapture log;  // made outside the engine, still hears it
  {
    Engine engine;
    EXPECT_EQ(Files::PersistentDataPath(), before) << "the data path carries in";
    Files::SetPersistentDataPath(folder.string());
    Debug::SetLogFile((folder / "inward.log").string());
    Debug::SetEchoToStderr(false);
    EXPECT_EQ(Files::PersistentDataPath(), folder.string());
    Debug::Log("INSIDE THE ENGINE");
  }
  Debug::Log("AFTER THE ENGINE");
  EXPECT_EQ(Files::PersistentDataPath(), before);
  std::ifstream file(folder / "inward.log");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("INSIDE THE ENGINE"), std::string::npos);
  EXPECT_EQ(text.find("AFTER THE ENGINE"), std::string::npos) << "the engine's log file closed with it";
  EXPECT_TRUE(log.Contains("INSIDE THE ENGINE"));
  EXPECT_TRUE(log.Contains("AFTER THE ENGINE"));
  std::filesystem::remove_all(folder);
}

TEST(EngineContextTest, DrawOrderCountsFromTheStartInEveryEngine) {
  std::uint64_t firstRenderer = 0, firstCanvas = 0;
  // Both rounds build the same objects. Round 0 stores its indices and round 1 must repeat them,
  // which a counter that ran on from one engine to the next could not do.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("engine " + std::to_string(run));
    Engine engine;
    GameObject* o = engine.ActiveScene().CreateObject("o");
    const std::uint64_t renderer = o->AddComponent<SpriteRenderer>()->CreationIndex();
    const std::uint64_t canvas = o->CreateChild("ui")->AddComponent<Canvas>()->CreationIndex();
    EXPECT_LT(renderer, canvas) << "one sequence, in the order things are made";
    if (run == 0) {
      firstRenderer = renderer;
      firstCanvas = canvas;
    } else {
      EXPECT_EQ(renderer, firstRenderer);
      EXPECT_EQ(canvas, firstCanvas);
    }
  }
}

TEST(EngineContextDeathTest, UsingTheEngineLayerWithoutAnEngineStopsWithTheReason) {
  // This style starts the death test in a freshly executed process instead of continuing in a bare
  // fork, which matters once other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With an engine still alive Current would have something to return, so the death check needs
  // this to hold first.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  EXPECT_DEATH((void)Engine::Current(), "NO ENGINE EXISTS");
}

}  // namespace
}  // namespace inward
