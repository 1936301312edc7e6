#include "platform/io/Settings.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"

namespace inward {
namespace {

struct SettingsState {
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
  std::set<std::string, std::less<>> privateKeys;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

void EnsureLoaded() {
  if (!State().loaded) Settings::Load(AssetsFolder(), {});
}

nlohmann::json::json_pointer Pointer(std::string_view key) {
  std::string path;
  path.reserve(key.size() + 1);
  path += '/';
  for (char c : key) path += (c == '.') ? '/' : c;
  return nlohmann::json::json_pointer(path);
}

void Merge(nlohmann::json& into, const nlohmann::json& from) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it.value().is_object() && into.contains(it.key()) && into[it.key()].is_object()) {
      Merge(into[it.key()], it.value());
    } else {
      into[it.key()] = it.value();
    }
  }
}

std::optional<nlohmann::json> ReadJson(const std::string& path) {
  auto text = Files::ReadText(path);
  if (!text) return std::nullopt;
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Debug::LogWarning("SETTINGS FILE (" + path + ") IS NOT A JSON OBJECT; IGNORED");
    return std::nullopt;
  }
  return parsed;
}

std::string EnvName(const std::string& key) {
  std::string name = "INWARD_SETTING_";
  for (char c : key) name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Environment overrides apply to keys that exist in the lower layers; values parse as JSON
// when they can (numbers, booleans), else they are taken as text.
void ApplyEnvironment(nlohmann::json& node, const std::string& prefix) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_object()) {
      ApplyEnvironment(it.value(), key);
      continue;
    }
    if (const char* env = std::getenv(EnvName(key).c_str())) {
      auto parsed = nlohmann::json::parse(env, nullptr, false);
      it.value() = (parsed.is_discarded() || it.value().is_string()) ? nlohmann::json(env) : parsed;
    }
  }
}

void Mask(nlohmann::json& node, const std::string& prefix) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (Settings::IsPrivate(key)) {
      it.value() = "(private)";
    } else if (it.value().is_object()) {
      Mask(it.value(), key);
    }
  }
}

}  // namespace

std::string AssetsFolder() {
  if (const char* env = std::getenv("INWARD_ASSETS_DIR"); env && *env) return env;
#ifdef INWARD_SOURCE_DIR
  std::string built = std::string(INWARD_SOURCE_DIR) + "/assets";
  if (Files::IsDirectory(built)) return built;
#endif
  return "assets";
}

void Settings::Load(const std::string& assetsFolder, const std::string& dataFolder) {
  SettingsState& s = State();
  s.loaded = true;
  s.values = nlohmann::json::object();
  s.privateKeys.clear();
  if (auto base = ReadJson(assetsFolder + "/settings.json")) {
    s.values = *base;
  } else {
    Debug::LogWarning("SETTINGS FILE (" + assetsFolder + "/settings.json) MISSING; USING BUILT-IN DEFAULTS");
  }
  if (!dataFolder.empty()) {
    if (auto user = ReadJson(dataFolder + "/settings.json")) {
      user->erase("private");  // the user layer cannot unmask a value
      Merge(s.values, *user);
    }
  }
  if (s.values.contains("private") && s.values["private"].is_array()) {
    for (const auto& k : s.values["private"]) {
      if (k.is_string()) s.privateKeys.insert(k.get<std::string>());
    }
  }
  ApplyEnvironment(s.values, "");
}

void Settings::LoadFromJson(const nlohmann::json& values) {
  SettingsState& s = State();
  s.loaded = true;
  s.values = values;
  s.privateKeys.clear();
  if (values.contains("private") && values["private"].is_array()) {
    for (const auto& k : values["private"]) {
      if (k.is_string()) s.privateKeys.insert(k.get<std::string>());
    }
  }
}

const nlohmann::json& Settings::Get(std::string_view key) {
  static const nlohmann::json null;
  EnsureLoaded();
  const auto& values = State().values;
  auto ptr = Pointer(key);
  if (!values.contains(ptr)) return null;
  return values.at(ptr);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  const auto& v = Get(key);
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) {
  const auto& v = Get(key);
  return v.is_number() ? v.get<int>() : fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) {
  const auto& v = Get(key);
  return v.is_number() ? v.get<double>() : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  const auto& v = Get(key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

void Settings::Set(std::string_view key, nlohmann::json value) {
  EnsureLoaded();
  State().values[Pointer(key)] = std::move(value);
}

bool Settings::IsPrivate(std::string_view key) {
  EnsureLoaded();
  const auto& keys = State().privateKeys;
  return keys.find(key) != keys.end();
}

std::string Settings::Describe() {
  EnsureLoaded();
  nlohmann::json copy = State().values;
  Mask(copy, "");
  return copy.dump(2);
}

}  // namespace inward
