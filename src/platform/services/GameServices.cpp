#include "platform/services/GameServices.h"

#include "platform/io/Debug.h"
#include "platform/net/Network.h"

namespace inward {

GameServices& GameServices::Current() { return Engine::Current().Service<GameServices>(); }

bool GameServices::IsAuthenticatedOnline() {
  return Network::IsReachable() && Current().LocalPlayer().signedIn;
}

void GameServices::IncrementEvent(const std::string& id, int steps) { Report({Kind::IncrementEvent, id, steps}); }

void GameServices::IncrementAchievement(const std::string& id, int steps) {
  Report({Kind::IncrementAchievement, id, steps});
}

// An unlock has no step count of its own and is recorded with 1.
void GameServices::UnlockAchievement(const std::string& id) { Report({Kind::UnlockAchievement, id, 1}); }

void GameServices::Report(Call call) {
  reported.push_back(call);
  while (reported.size() > reportedLimit) reported.pop_front();
  if (backEnd) backEnd(call);
}

}  // namespace inward
