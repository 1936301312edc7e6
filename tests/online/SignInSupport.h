#pragma once
// The local player signed in the way the sign-in routine does it (initialise, activate,
// authenticate, the answer a frame later), without the routine's seconds of waiting; the network
// forced reachable, so the checked calls go through on any machine.
#include <gtest/gtest.h>

#include "online/GooglePlayGamesInitialize.h"
#include "platform/core/Engine.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"

namespace inward::test {

inline void SignInLocally(Engine& engine, bool reachable = true) {
  Settings::Set("services.reachable", reachable ? "true" : "false");
  LocalGameServices& services = engine.Service<LocalGameServices>();
  services.Initialise(GooglePlayGamesInitialize::Configuration());
  services.Activate();
  int answers = 0;
  bool success = false;
  services.Authenticate([&](bool ok) {
    ++answers;
    success = ok;
  });
  for (int i = 0; i < 3 && answers == 0; ++i) engine.Step();
  ASSERT_EQ(answers, 1);
  ASSERT_TRUE(success);
  ASSERT_TRUE(GameServices::Current().LocalPlayer().signedIn);
}

}  // namespace inward::test
