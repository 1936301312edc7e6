#pragma once
// GameServices: the platform's game-services client: events and achievements by the service's id,
// and the local player. It keeps the latest calls of this engine's life (Reported(), what tests
// read) and passes each call to the active provider (`backEnd`, set by LocalGameServices::Activate);
// without one the calls are only kept. The client itself checks nothing: the game calls it through
// PlayGames (src/game), which drops every call while offline or signed out.
//
//   GameServices::Current().IncrementAchievement("Iwo4djgO3wINZFsudR", 1);
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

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

  // The latest calls, oldest first: at most reportedLimit (a long run would otherwise grow it
  // without end; the provider's profile is the lasting record).
  static constexpr std::size_t reportedLimit = 256;
  const std::deque<Call>& Reported() const { return reported; }
  // Where calls go besides the list (the signed-in profile); null: nowhere.
  std::function<void(const Call&)> backEnd;

private:
  void Report(Call call);
  std::deque<Call> reported;
  Player player;
};

}  // namespace inward
