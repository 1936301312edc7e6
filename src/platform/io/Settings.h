#pragma once
// Build-time settings that are ours to choose (pass phrases, service codes and addresses, ids).
// Layers, later ones winning: assets/settings.json, then "settings.json" in the data folder, then
// environment variables INWARD_SETTING_<KEY> (key upper-cased, '.' and '-' as '_').
// Keys are dotted paths into the JSON ("locks.scorePass"). A key listed in the top-level "private"
// array of assets/settings.json is never printed: Describe() masks it and lookups do not log values.
// A key listed (or under a section listed) in the top-level "build" array of assets/settings.json
// is fixed by the build: the data folder's file, the environment and Set() cannot change it (the
// attempt is logged and ignored). The lock pass phrases are such keys: a changed one would make
// every stored lock unreadable.
// Settings files are read with bounds (1 MiB, 32 levels of nesting); a file past them is logged
// and ignored as a whole.
// The values live in the current IoContext (each Engine has its own).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace inward {

class Settings {
public:
  // Loads the layers; called once at start-up and by tests. `assetsFolder` holds settings.json;
  // `dataFolder` may be empty (no user layer).
  static void Load(const std::string& assetsFolder, const std::string& dataFolder);
  // Replaces everything with `values` (tests).
  static void LoadFromJson(const nlohmann::json& values);

  // The value at the dotted key, or null json when absent. Loads the defaults on first use.
  static const nlohmann::json& Get(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static int GetInt(std::string_view key, int fallback = 0);
  static double GetDouble(std::string_view key, double fallback = 0.0);
  static bool GetBool(std::string_view key, bool fallback = false);

  // Overrides one value in memory (tests, command-line flags). Refused (logged) for build settings.
  static void Set(std::string_view key, nlohmann::json value);
  static bool IsBuildSetting(std::string_view key);

  static bool IsPrivate(std::string_view key);
  // All settings as text with private values masked: safe to log.
  static std::string Describe();
};

// Where the shipped assets live: INWARD_ASSETS_DIR, else "assets" beside the executable's
// source tree (the build's INWARD_SOURCE_DIR), else "./assets".
std::string AssetsFolder();

}  // namespace inward
