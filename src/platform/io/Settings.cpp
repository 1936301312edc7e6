/*
 * Builds one tree of settings for the current IoContext and answers lookups by dotted key from it.
 * Load takes the assets file first, reads the build and private lists from it, strips build keys
 * from the data folder's layer before merging that in, and applies the environment last. Lookups,
 * Set and Describe call EnsureLoaded, which on first use loads without a data folder, so a program
 * that wants the player's layer has to call Load itself. The typed getters all go through Get and
 * turn an absent or wrongly typed value into the caller's fallback.
 */
#include "platform/io/Settings.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/IoState.h"

namespace inward {
namespace {

// A settings file is a few kilobytes a handful of levels deep; anything far past that is not
// ours, and the merge below recurses once per level.
constexpr std::size_t maxSettingsFileBytes = 1 << 20;
constexpr int maxSettingsFileDepth = 32;

detail::IoState& State() { return detail::CurrentIoState(); }

void EnsureLoaded() {
  if (!State().settingsLoaded) Settings::Load(AssetsFolder(), {});
}

// A missing list or one that is not an array counts as empty, and entries that are not strings are
// skipped.
std::vector<std::string> StringList(const nlohmann::json& values, const char* name) {
  std::vector<std::string> out;
  auto it = values.find(name);
  if (it == values.end() || !it->is_array()) return out;
  for (const auto& k : *it) {
    if (k.is_string()) out.push_back(k.get<std::string>());
  }
  return out;
}

// `key` is `entry` or lies under it ("locks.coins" under "locks").
bool Within(std::string_view key, std::string_view entry) {
  // The character after the prefix must be a dot, so "locks2" does not fall under "locks". The
  // sizes are compared first, which keeps the index inside `key`.
  return key.size() >= entry.size() && key.compare(0, entry.size(), entry) == 0 &&
         (key.size() == entry.size() || key[entry.size()] == '.');
}

// True when `key` is a listed entry or lies below one; HoldsBuildKey asks the reverse, whether a
// listed entry is `key` or lies below it.
bool IsBuildKey(const std::vector<std::string>& buildKeys, std::string_view key) {
  for (const auto& b : buildKeys) {
    if (Within(key, b)) return true;
  }
  return false;
}

bool HoldsBuildKey(const std::vector<std::string>& buildKeys, std::string_view key) {
  for (const auto& b : buildKeys) {
    if (Within(b, key)) return true;
  }
  return false;
}

// Drops from a user layer everything that would change a build setting: the value itself, or a
// non-object replacing a section that holds one.
void StripBuildKeys(nlohmann::json& node, const std::string& prefix, const std::vector<std::string>& buildKeys,
                    const std::string& source) {
  for (auto it = node.begin(); it != node.end();) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    // With "locks.coins" listed, a user value {"locks": 5} would wipe out the whole section, so it
    // goes as well; {"locks": {...}} stays and is searched one level down.
    if (IsBuildKey(buildKeys, key) || (HoldsBuildKey(buildKeys, key) && !it.value().is_object())) {
      Debug::LogWarning("SETTINGS: " + source + " MAY NOT CHANGE THE BUILD SETTING " + key + "; IGNORED");
      // erase returns the next element, so the loop must not advance again.
      it = node.erase(it);
      continue;
    }
    if (it.value().is_object() && HoldsBuildKey(buildKeys, key)) StripBuildKeys(it.value(), key, buildKeys, source);
    ++it;
  }
}

// Turns "locks.coins" into the JSON pointer "/locks/coins". An empty key gives "/", which names a
// member with an empty name and not the whole tree.
nlohmann::json::json_pointer Pointer(std::string_view key) {
  std::string path;
  path.reserve(key.size() + 1);
  path += '/';
  for (char c : key) path += (c == '.') ? '/' : c;
  return nlohmann::json::json_pointer(path);
}

// Objects on both sides are merged member by member; anything else, arrays included, is replaced
// whole. {"a": {"x": 1, "y": 2}} merged with {"a": {"x": 5}} keeps y and sets x to 5.
void Merge(nlohmann::json& into, const nlohmann::json& from) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it.value().is_object() && into.contains(it.key()) && into[it.key()].is_object()) {
      Merge(into[it.key()], it.value());
    } else {
      into[it.key()] = it.value();
    }
  }
}

// Absent, refused and non-object files all come back as nullopt, so Load simply goes on without
// that layer. The object check matters because Load then erases and merges by member name.
std::optional<nlohmann::json> ReadJson(const std::string& path) {
  auto text = Files::ReadText(path);
  if (!text) return std::nullopt;
  std::string why;
  auto parsed = ParseBoundedJson(*text, maxSettingsFileBytes, maxSettingsFileDepth, &why);
  if (!parsed) {
    Debug::LogWarning("SETTINGS FILE (" + path + ") REFUSED: " + why + "; IGNORED");
    return std::nullopt;
  }
  if (!parsed->is_object()) {
    Debug::LogWarning("SETTINGS FILE (" + path + ") IS NOT A JSON OBJECT; IGNORED");
    return std::nullopt;
  }
  return parsed;
}

// "locks.scorePass" becomes INWARD_SETTING_LOCKS_SCOREPASS. The mapping is not reversible, which
// is why ApplyEnvironment walks the known keys and asks for each name.
std::string EnvName(const std::string& key) {
  std::string name = "INWARD_SETTING_";
  for (char c : key) name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Environment overrides apply to keys that exist in the lower layers; values parse as JSON
// when they can (numbers, booleans), else they are taken as text.
void ApplyEnvironment(nlohmann::json& node, const std::string& prefix, const std::vector<std::string>& buildKeys) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_object()) {
      ApplyEnvironment(it.value(), key, buildKeys);
      continue;
    }
    if (const char* env = std::getenv(EnvName(key).c_str())) {
      if (IsBuildKey(buildKeys, key)) {
        Debug::LogWarning("SETTINGS: " + EnvName(key) + " MAY NOT CHANGE THE BUILD SETTING " + key + "; IGNORED");
        continue;
      }
      // Parsing without exceptions gives a discarded value for plain text. A setting that is
      // already a string stays one: "123" remains text there, but becomes a number where the old
      // value was a number.
      auto parsed = nlohmann::json::parse(env, nullptr, false);
      it.value() = (parsed.is_discarded() || it.value().is_string()) ? nlohmann::json(env) : parsed;
    }
  }
}

void Mask(nlohmann::json& node, const std::string& prefix) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    // Tested before descending, so a private section is replaced as a whole and none of its
    // members appear.
    if (Settings::IsPrivate(key)) {
      it.value() = "(private)";
    } else if (it.value().is_object()) {
      Mask(it.value(), key);
    }
  }
}

}  // namespace

std::string AssetsFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("INWARD_ASSETS_DIR"); env && *env) return env;
#ifdef INWARD_SOURCE_DIR
  std::string built = std::string(INWARD_SOURCE_DIR) + "/assets";
  if (Files::IsDirectory(built)) return built;
#endif
  return "assets";
}

// Starts from an empty tree each time, so values given to Set earlier in this context are lost.
void Settings::Load(const std::string& assetsFolder, const std::string& dataFolder) {
  detail::IoState& s = State();
  s.settingsLoaded = true;
  s.settings = nlohmann::json::object();
  s.privateKeys.clear();
  if (auto base = ReadJson(assetsFolder + "/settings.json")) {
    s.settings = std::move(*base);
  } else {
    Debug::LogWarning("SETTINGS FILE (" + assetsFolder + "/settings.json) MISSING; USING BUILT-IN DEFAULTS");
  }
  // Only the shipped file says which keys are private or fixed at build time.
  const std::vector<std::string> buildKeys = StringList(s.settings, "build");
  if (!dataFolder.empty()) {
    const std::string path = dataFolder + "/settings.json";
    if (auto user = ReadJson(path)) {
      // Both lists go before the merge, which would otherwise replace the shipped arrays with the
      // user's.
      user->erase("private");  // the user layer cannot unmask a value
      user->erase("build");
      StripBuildKeys(*user, "", buildKeys, "THE SETTINGS FILE (" + path + ")");
      Merge(s.settings, *user);
    }
  }
  // Collected before the environment is applied, so an override cannot alter which keys are
  // masked.
  for (auto& k : StringList(s.settings, "private")) s.privateKeys.insert(std::move(k));
  ApplyEnvironment(s.settings, "", buildKeys);
}

// Neither files nor the environment are read, but the "private" and "build" lists inside `values`
// still count.
void Settings::LoadFromJson(const nlohmann::json& values) {
  detail::IoState& s = State();
  s.settingsLoaded = true;
  s.settings = values;
  s.privateKeys.clear();
  for (auto& k : StringList(values, "private")) s.privateKeys.insert(std::move(k));
}

// The reference points into the current context's tree or at the shared static null. Copy the
// value if it must outlive a later Load or a change to that key.
const nlohmann::json& Settings::Get(std::string_view key) {
  static const nlohmann::json null;
  EnsureLoaded();
  const auto& values = State().settings;
  auto ptr = Pointer(key);
  // at() throws for a missing path, so presence is checked first.
  if (!values.contains(ptr)) return null;
  return values.at(ptr);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  const auto& v = Get(key);
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

// Any JSON number is accepted and a fraction is cut off: 2.9 gives 2. Booleans and numeric strings
// give the fallback.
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
  const std::vector<std::string> buildKeys = StringList(State().settings, "build");
  // Parents of a build key are refused too, since assigning to "locks" would replace "locks.coins"
  // with it.
  if (key == "build" || IsBuildKey(buildKeys, key) || HoldsBuildKey(buildKeys, key)) {
    Debug::LogWarning("SETTINGS: THE BUILD SETTING " + std::string(key) + " CANNOT BE CHANGED; IGNORED");
    return;
  }
  State().settings[Pointer(key)] = std::move(value);
}

bool Settings::IsBuildSetting(std::string_view key) {
  EnsureLoaded();
  return IsBuildKey(StringList(State().settings, "build"), key);
}

// Matches listed names exactly, without the section rule that build keys have. The set's
// transparent comparison lets a string_view be looked up without making a string.
bool Settings::IsPrivate(std::string_view key) {
  EnsureLoaded();
  const auto& keys = State().privateKeys;
  return keys.find(key) != keys.end();
}

std::string Settings::Describe() {
  EnsureLoaded();
  // Masking overwrites values in place, so it works on a copy and the live settings keep theirs.
  nlohmann::json copy = State().settings;
  Mask(copy, "");
  return copy.dump(2);
}

}  // namespace inward
