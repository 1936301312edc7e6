#pragma once
// GooglePlayGamesInitialize: the platform sign-in of the game scene, its status images and the
// game's static calls to the game services.
//
// Sign-in routine (StartLogin; started when the component starts and, through SignInRole, each
// time the options panel opens; it runs whole every time):
//   1. empty the scene's component's readyText
//   2. initialise the game-services client with the service's configuration; wait 1 s
//   3. make it the active provider; wait 1 s
//   4. Authentication(); wait 3 s
//   5. OptionsMenuUpdateHelpers() on the component of step 1 (when it is still there)
// The waits are scaled game time, so the menu's slow start stretches them. Authentication reports
// a frame or so after step 4: on success the time scale becomes 1 and `authenticated` true; a
// failure changes nothing and the next opening of the options tries again.
//
// The static calls check a network connection and a signed-in player first and drop the call
// without them (PlayGames, src/game, is the same path for the subsystems below this one).
#include <array>
#include <string>
#include <vector>

#include "game/SignInRole.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/services/LocalGameServices.h"

namespace inward {

class UiImage;
class UiText;

class GooglePlayGamesInitialize : public Component, public SignInRole {
public:
  static constexpr float initialiseWait = 1, activateWait = 1, authenticateWait = 3;  // seconds, scaled
  // The status images' colour after a sign-in routine: white, faint.
  static constexpr float statusAlpha = 0.168f;

  Ref<UiText> readyText;
  std::string description;  // a note of the scene; not used by the logic
  std::array<Ref<UiImage>, 2> wifiAndPlayStore;
  std::array<Sprite, 2> icons;  // 0 signed in, 1 not signed in
  // A sign-in attempt has succeeded in this run (process-wide, as the platform keeps it).
  static inline bool authenticated = false;

  static bool IsAuthenticatedOnline();
  static void IncrementEvent(const std::string& input);
  static void AchievementsIncrement(const std::string& input);
  static void AchievementsUnlock(const std::string& input);
  static void Authentication();
  static Routine StartLogin();
  void OptionsMenuUpdateHelpers();

  // SignInRole: a sign-in routine on this component.
  void StartSignIn() override;

  // The service's configuration: every id of the table, events as events, the achievements with
  // the steps of the achievements list (assets/menus/achievements.json).
  static std::vector<LocalGameServices::Definition> Configuration();

protected:
  void Start() override;
};

}  // namespace inward
