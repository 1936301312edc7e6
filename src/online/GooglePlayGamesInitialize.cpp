/*
 * Runs the timed sign-in with the game services and forwards event and achievement calls to
 * PlayGames. Start and the SignInRole call both go through StartSignIn, whose routine hands over
 * the configuration, activates the provider, asks for authentication and then refreshes the status
 * images. The outcome arrives separately in a callback that sets the process-wide flag, so the
 * refresh follows a fixed wait and not the result.
 */
#include "online/GooglePlayGamesInitialize.h"

#include "game/PlayGames.h"
#include "menus/AchievementsView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

void GooglePlayGamesInitialize::Start() {
  if (UiImage* image = wifiAndPlayStore[0].Get()) image->gameObject->SetActive(false);
  StartSignIn();
}

void GooglePlayGamesInitialize::StartSignIn() { StartRoutine(StartLogin()); }

bool GooglePlayGamesInitialize::IsAuthenticatedOnline() { return PlayGames::IsAuthenticatedOnline(); }
void GooglePlayGamesInitialize::IncrementEvent(const std::string& input) { PlayGames::IncrementEvent(input); }
void GooglePlayGamesInitialize::AchievementsIncrement(const std::string& input) {
  PlayGames::AchievementsIncrement(input);
}
void GooglePlayGamesInitialize::AchievementsUnlock(const std::string& input) { PlayGames::AchievementsUnlock(input); }

std::vector<LocalGameServices::Definition> GooglePlayGamesInitialize::Configuration() {
  using D = LocalGameServices::Definition;
  const std::vector<AchievementEntry> list = AchievementsView::LoadList();
  std::vector<D> out;
  for (const std::string& name : PlayGames::Names()) {
    D d;
    d.id = PlayGames::Id(name);
    if (d.id.empty()) continue;  // logged by Id; calls for it are dropped anyway
    d.kind = PlayGames::IsEventName(name) ? D::Kind::Event : D::Kind::Achievement;
    // The list is matched on the table's name, not on the service id held in d.id. A name absent
    // from the list keeps the default totalSteps.
    for (const AchievementEntry& e : list)
      if (e.id == name) d.totalSteps = e.steps;
    out.push_back(std::move(d));
  }
  return out;
}

void GooglePlayGamesInitialize::Authentication() {
  // The callback captures nothing and touches static state alone, so it may arrive after the
  // component that asked is gone.
  LocalGameServices::Current().Authenticate([](bool success) {
    if (!success) {
      Debug::LogWarning("PLAY GAMES: SIGN-IN FAILED");
      return;
    }
    Time::SetTimeScale(1);
    authenticated = true;
  });
}

Routine GooglePlayGamesInitialize::StartLogin() {
  Ref<GooglePlayGamesInitialize> scene = Engine::Current().FindObjectOfType<GooglePlayGamesInitialize>(true);
  if (scene && scene->readyText) scene->readyText->text.clear();
  LocalGameServices::Current().Initialise(Configuration());
  co_await WaitSeconds(initialiseWait);
  LocalGameServices::Current().Activate();
  co_await WaitSeconds(activateWait);
  Authentication();
  co_await WaitSeconds(authenticateWait);
  // The waits add up to five scaled seconds since the lookup, so the reference is tested again
  // before use.
  if (scene) scene->OptionsMenuUpdateHelpers();
}

void GooglePlayGamesInitialize::OptionsMenuUpdateHelpers() {
  const Color faint{1, 1, 1, statusAlpha};
  if (UiImage* image = wifiAndPlayStore[0].Get()) {
    image->sprite = icons[1];
    image->color = faint;
  }
  if (UiImage* image = wifiAndPlayStore[1].Get()) {
    image->color = faint;
    image->gameObject->SetActive(false);
  }
}

}  // namespace inward
