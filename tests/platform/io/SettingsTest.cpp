/*
 * Loads settings from a shipped file, a data-folder file and environment variables, and checks
 * which layer wins for each key. Later layers override earlier ones, except for keys covered by
 * the shipped "build" list, which keep their shipped value against files, variables and
 * Settings::Set. The fixture writes both folders afresh for each test; a test then changes the
 * data file or the environment and calls Load, since the overrides are to be in place before
 * loading. Files that are too large or too deep must be dropped whole, leaving the shipped values.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "state/LockPass.h"

namespace inward {
namespace {

// An assets folder and a data folder, each with its settings.json; the engine keeps what the test
// loads to itself.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the counter together keep folders apart, both between test processes
    // running side by side and between tests in one process.
    root = std::filesystem::temp_directory_path() /
           ("inward-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root / "assets");
    std::filesystem::create_directories(root / "data");
    // The build list names one whole section, "locks", and one single key, "saves.libraryName". So
    // saves.slots, in the same section as the library name, stays open to overrides.
    Write("assets", R"({
      "build": ["locks", "saves.libraryName"],
      "private": ["locks.coins"],
      "locks": {"coins": "shipped-pass"},
      "saves": {"libraryName": "ShippedLibrary", "slots": 3},
      "network": {"reachable": true}
    })");
  }
  void TearDown() override {
    // Environment variables belong to the whole process, so one left set would leak into the next
    // test's Load.
    unsetenv("INWARD_SETTING_LOCKS_COINS");
    unsetenv("INWARD_SETTING_SAVES_LIBRARYNAME");
    unsetenv("INWARD_SETTING_SAVES_SLOTS");
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& folder, const std::string& text) const {
    std::ofstream(root / folder / "settings.json", std::ios::binary | std::ios::trunc) << text;
  }
  void Load() const { Settings::Load((root / "assets").string(), (root / "data").string()); }

  Engine engine;
  std::filesystem::path root;
  static inline int counter = 0;
};

TEST_F(SettingsTest, BuildSettingsKeepTheShippedValueWhateverOverridesThem) {
  struct Case {
    const char* name;
    const char* userFile;
    const char* envName;
    const char* envValue;
  };
  const Case cases[] = {
      {"data file sets a pass phrase", R"({"locks": {"coins": "changed"}})", nullptr, nullptr},
      {"data file replaces the section", R"({"locks": "changed"})", nullptr, nullptr},
      {"data file sets the library name", R"({"saves": {"libraryName": "Other"}})", nullptr, nullptr},
      {"data file replaces the section holding it", R"({"saves": 7})", nullptr, nullptr},
      {"data file empties the build list first", R"({"build": [], "locks": {"coins": "changed"}})", nullptr, nullptr},
      {"environment sets a pass phrase", "{}", "INWARD_SETTING_LOCKS_COINS", "changed"},
      {"environment sets the library name", "{}", "INWARD_SETTING_SAVES_LIBRARYNAME", "Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("data", c.userFile);
    if (c.envName) setenv(c.envName, c.envValue, 1);
    LogCapture log;
    Load();
    // Removed right after loading so that the next case starts without it.
    if (c.envName) unsetenv(c.envName);
    EXPECT_EQ(Settings::GetString("locks.coins"), "shipped-pass");
    EXPECT_EQ(Settings::GetString("saves.libraryName"), "ShippedLibrary");
    EXPECT_TRUE(log.Contains("MAY NOT CHANGE THE BUILD SETTING")) << "the attempt is logged";
    EXPECT_FALSE(log.Contains("changed")) << "without the value";
  }
}

TEST_F(SettingsTest, OverridesStillApplyBesideABuildSetting) {
  Write("data", R"({"saves": {"libraryName": "Other", "slots": 5}, "network": {"reachable": false}})");
  setenv("INWARD_SETTING_SAVES_SLOTS", "9", 1);
  Load();
  // Three layers give this key: 3 shipped, 5 in the data file, 9 in the environment. The
  // environment wins.
  EXPECT_EQ(Settings::GetInt("saves.slots"), 9);
  EXPECT_FALSE(Settings::GetBool("network.reachable", true));
  EXPECT_EQ(Settings::GetString("saves.libraryName"), "ShippedLibrary");

  LogCapture log;
  Settings::Set("locks.coins", "changed");
  // The list itself is guarded too, otherwise emptying it would unlock the keys it covers.
  // Together with the line above this makes the two refusals counted below.
  Settings::Set("build", nlohmann::json::array());
  EXPECT_EQ(Settings::GetString("locks.coins"), "shipped-pass");
  EXPECT_TRUE(Settings::IsBuildSetting("locks.coins"));
  EXPECT_EQ(log.Count("CANNOT BE CHANGED"), 2);
  Settings::Set("saves.slots", 4);
  EXPECT_EQ(Settings::GetInt("saves.slots"), 4);
}

// The game's own file: no data-folder file or environment variable reaches a lock's pass phrase.
TEST_F(SettingsTest, TheShippedPassPhrasesAreBuildSettings) {
  // The first load records the shipped values before any override is written. The same loop that
  // records them also builds an override for every name, so the second load tries to change each
  // one.
  Settings::Load(AssetsFolder(), {});
  std::vector<std::string> shipped;
  nlohmann::json overrides = {{"locks", nlohmann::json::object()}, {"saves", {{"libraryName", "Other"}}}};
  for (std::string_view name : LockPass::names) {
    shipped.push_back(LockPass::Of(name));
    overrides["locks"][std::string(name)] = "changed";
  }
  const std::string library = Settings::GetString("saves.libraryName");
  Write("data", overrides.dump());
  setenv("INWARD_SETTING_LOCKS_COINS", "changed", 1);
  Settings::Load(AssetsFolder(), (root / "data").string());
  for (size_t i = 0; i < LockPass::names.size(); ++i) {
    EXPECT_EQ(LockPass::Of(LockPass::names[i]), shipped[i]) << LockPass::names[i];
  }
  EXPECT_EQ(Settings::GetString("saves.libraryName"), library);
}

// With the key "n" a level takes six bytes, so 100,000 levels make 600,001 bytes. That is under 1
// MiB, which leaves depth as the reason for refusal.
std::string Nested(int depth, const std::string& key = "network") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"" + key + "\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

TEST_F(SettingsTest, OversizedOrDeeplyNestedDataFileIsIgnoredAsAWhole) {
  struct Case {
    const char* name;
    std::string userFile;
    const char* reason;
  };
  // The last file is valid, shallow JSON followed by 1,048,576 spaces, so only its size can refuse
  // it. Were it applied, network.reachable would turn false.
  const Case cases[] = {
      {"100,000 nested objects (600 KB)", Nested(100000, "n"), "nested deeper than 32"},
      {"33 levels", Nested(33), "nested deeper than 32"},
      {"over 1 MiB", R"({"network": {"reachable": false}})" + std::string(1 << 20, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("data", c.userFile);
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains("/data/settings.json) REFUSED: ")) << "logged with the file";
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_TRUE(Settings::GetBool("network.reachable")) << "the shipped layer stands";
    EXPECT_EQ(Settings::GetInt("saves.slots"), 3);
  }
  Write("data", Nested(32));
  Load();
  EXPECT_EQ(Settings::Get("network").is_object(), true) << "32 levels are still read";
}

}  // namespace
}  // namespace inward
