#pragma once
// PlayGames: the game's checked path to the platform game services, and the service's identifiers.
// Every call first asks for a network connection and a signed-in player and does nothing without
// them: achievements and events are dropped, never queued. The identifiers are settings, one per
// name of the game's table ("playGames.achievement_time_10_games" -> an 18-character id):
//
//   PlayGames::AchievementsIncrement(PlayGames::Id("achievement_time_10_games"));
//
// GooglePlayGamesInitialize (src/online) offers the same calls under its own name; the subsystems
// below it (the game over, the game controller) call them here.
#include <string>
#include <string_view>
#include <vector>

namespace inward {

class PlayGames {
public:
  // The names of the table, achievements first (in the table's order), then the two events.
  static const std::vector<std::string>& Names();
  static bool IsEventName(std::string_view name) { return name.starts_with("event_"); }

  // The identifier of `name` (setting "playGames.<name>"); empty, and logged, when the setting is
  // missing or not 18 letters, digits or '_'.
  static std::string Id(std::string_view name);
  static bool IsValidId(std::string_view id);

  // A connection and a signed-in player.
  static bool IsAuthenticatedOnline();
  // Each by 1, when IsAuthenticatedOnline (and the id is not empty); otherwise nothing.
  static void IncrementEvent(const std::string& id);
  static void AchievementsIncrement(const std::string& id);
  static void AchievementsUnlock(const std::string& id);
};

}  // namespace inward
