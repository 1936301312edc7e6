/*
 * Turns achievement and event names into service ids held in the settings, and forwards increments
 * and unlocks to the game services. Id returns an empty string for an unusable setting and the
 * reporting methods ignore an empty id, so a caller can pass the result straight on. Calls made
 * while not authenticated are dropped, not queued.
 */
#include "game/PlayGames.h"

#include <algorithm>

#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"

namespace inward {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& PlayGames::Names() {
  static const std::vector<std::string> names = {
      "achievement_time_10_games",    "achievement_time_50_games",     "achievement_time_100_games",
      "achievement_time_1000_games",  "achievement_time_2500_points",  "achievement_time_5000_points",
      "achievement_time_10000_points", "achievement_hits_10_games",    "achievement_hits_50_games",
      "achievement_hits_100_games",   "achievement_hits_2500_points",  "achievement_hits_5000_points",
      "achievement_hits_10000_points", "achievement_unlock_all_colors", "event_made_over_1000_in_time",
      "event_made_over_1000_in_hits"};
  return names;
}

bool PlayGames::IsValidId(std::string_view id) {
  return id.size() == 18 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
         });
}

std::string PlayGames::Id(std::string_view name) {
  const std::string key = "playGames." + std::string(name);
  // The type is tested first because get_ref throws when the JSON value is not a string; a number,
  // for example, falls through to the error.
  const nlohmann::json& value = Settings::Get(key);
  if (value.is_string() && IsValidId(value.get_ref<const std::string&>())) return value.get<std::string>();
  Debug::LogError("PLAY GAMES: THE SETTING " + key + " IS NOT AN 18-CHARACTER ID");
  return {};
}

bool PlayGames::IsAuthenticatedOnline() { return GameServices::IsAuthenticatedOnline(); }

void PlayGames::IncrementEvent(const std::string& id) {
  // The empty id is tested first, so an unusable setting never reaches the services.
  if (id.empty() || !IsAuthenticatedOnline()) return;
  GameServices::Current().IncrementEvent(id, 1);
}

void PlayGames::AchievementsIncrement(const std::string& id) {
  if (id.empty() || !IsAuthenticatedOnline()) return;
  GameServices::Current().IncrementAchievement(id, 1);
}

void PlayGames::AchievementsUnlock(const std::string& id) {
  if (id.empty() || !IsAuthenticatedOnline()) return;
  GameServices::Current().UnlockAchievement(id);
}

}  // namespace inward
