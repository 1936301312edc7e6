#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/services/Analytics.h"

namespace inward {
namespace {

// A long session keeps only the latest events in memory (memory stays flat over thousands of
// turns), while the file keeps every line.
TEST(AnalyticsTest, ALongSessionKeepsTheLatestEventsInMemoryAndEveryLineInTheFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("inward-analytics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    Engine engine;
    Files::SetPersistentDataPath(folder.string());
    Analytics& analytics = engine.Service<Analytics>();
    const int count = static_cast<int>(Analytics::keptEvents) + 100;
    for (int i = 0; i < count; ++i) analytics.CustomEvent("Turn", {{"Turn", i}});
    ASSERT_EQ(analytics.Sent().size(), Analytics::keptEvents);
    EXPECT_EQ(std::get<int>(analytics.Sent().front().entries.at(0).value), 100);
    EXPECT_EQ(std::get<int>(analytics.Sent().back().entries.at(0).value), count - 1);
    std::ifstream file(Analytics::FilePath());
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, count);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace inward
