#pragma once
// The pass phrases of the game's locks. Each is a build-time setting, "locks.<name>" in
// assets/settings.json (private: never printed), named after the lock's holder. The pass phrase
// is also the lock's key in the lock store, so two locks must never share one, and a changed
// pass phrase makes the stored lock unreadable: they are fixed for the life of the game. The
// "locks" section is a build setting (the "build" list of assets/settings.json), so neither the
// data folder's settings.json nor an INWARD_SETTING_LOCKS_* variable can change a phrase.
#include <array>
#include <string>
#include <string_view>

namespace inward {

class LockPass {
public:
  // Every lock, in the order the game controller creates them; the coin locks last.
  static constexpr std::array<std::string_view, 16> names = {
      "lckScore",           "m1HighScoreSt",      "m1HighScoreNd",        "m1HighScoreRd",
      "m2HighScoreSt",      "m2HighScoreNd",      "m2HighScoreRd",        "totalMovesModeTime",
      "totalScoreModeTime", "gamesPlayedeModeTime", "totalMovesModeHits", "totalScoreModeHits",
      "gamesPlayedeModeHits", "currentPlusBalls", "coins",                "secondCurrency"};

  // The pass phrase of the lock `name`, or "" (logged, without the value) when the setting is
  // missing; Mzc::GenerateLock then refuses to make the lock.
  static std::string Of(std::string_view name);
};

}  // namespace inward
