#pragma once
// GameServices: the platform's game services as the game calls them: events and achievements by
// id. This holds what was reported in this engine's life (Reported(), what tests read) and passes
// each call to a back end when one is set; without one the calls are only kept and logged.
//
//   GameServices::Current().IncrementAchievement("achievement_time_10_games", 1);
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace inward {

class GameServices : public EngineService {
public:
  enum class Kind { IncrementEvent, IncrementAchievement, UnlockAchievement };
  struct Call {
    Kind kind = Kind::IncrementEvent;
    std::string id;
    int steps = 0;
    bool operator==(const Call&) const = default;
  };

  explicit GameServices(Engine&) {}
  static GameServices& Current();

  void IncrementEvent(const std::string& id, int steps);
  void IncrementAchievement(const std::string& id, int steps);
  void UnlockAchievement(const std::string& id);

  // The local player as the provider last reported it: signed out until a sign-in succeeds.
  struct Player {
    bool signedIn = false;
    std::string name;
    std::string id;
  };
  const Player& LocalPlayer() const { return player; }
  void SetLocalPlayer(Player p) { player = std::move(p); }
  // A network connection and a signed-in player: what score uploads and the cloud save need.
  static bool IsAuthenticatedOnline();

  const std::vector<Call>& Reported() const { return reported; }
  // Where calls go besides the list (the signed-in profile); null: nowhere.
  std::function<void(const Call&)> backEnd;

private:
  void Report(Call call);
  std::vector<Call> reported;
  Player player;
};

}  // namespace inward
