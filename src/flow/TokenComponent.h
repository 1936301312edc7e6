#pragma once
// TokenComponent: turns a score into tokens of `tokenValue` points each, for a display of earned
// tokens and the progress towards the next one. Nothing of the game refers to it; the scene's
// controls call it. Counts are made by repeated subtraction, at most 99999 tokens, so a negative or
// small score gives 0 tokens before `wasted` is taken off (the result is negative when more tokens
// were spent than earned).
//
//   tokens->storedScore = 12000;
//   tokens->ReturningTokens();                       // 2 with the default 5000 a token
//   tokens->ReturnSliderValue(2500, false);          // 0.5 of the next token
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace inward {

class RaySoundHandler;

// A named count set in the scene (here: the tokens already spent).
struct IntFile {
  std::string name;
  std::int32_t value = 0;
};

class TokenComponent : public Component {
public:
  std::int32_t tokenValue = 5000;  // score that makes one token; not positive: every count is 0 (logged)
  std::int32_t storedScoreOld = 0;
  std::int32_t storedScore = 0;
  std::int32_t leftOverScore = 0;  // not used
  std::int32_t oldTokenValue = 0;  // token count at the last slider update
  bool dontIgnore = false;         // false until the first slider update, which plays no sound
  IntFile wasted;

  // floor(storedScore / tokenValue), at most 99999, minus wasted.value.
  std::int32_t ReturningTokens() const;
  // The fraction (0 to just under 1) of the next token reached by (addLeftOvers ? target * 0.5 : target)
  // + storedScoreOld. Past 99999 tokens the fraction keeps growing over 1.
  float ReturnSliderValue(float target, bool addLeftOvers) const;
  // The token count of storedScoreOld + (addLeftOvers ? current / 2, integer division : current),
  // at most 99999, minus wasted.value. When the count differs from the last call's (never on the
  // first call), `soundSource` (may be null) plays "pup_fx" at volume 0.75.
  std::int32_t ReturnTokenSliderValue(std::int32_t current, bool addLeftOvers, RaySoundHandler* soundSource);
  // storedScoreOld = storedScore = ReturnTotalScore().
  void Adjust();
  // Reads the level-score lists of modes 0, 1, 60 and 61 (missing files read as empty, nothing is
  // written) and returns 0: those lists no longer carry the score the tokens count.
  std::int32_t ReturnTotalScore() const;
  // Adds score mod 250 to the coins (nothing for a multiple of 250 or a score <= 0), saves the lock
  // store and logs the coins. Nothing in the game calls it.
  void EarnTheCoins(std::int32_t score);
  void GiveMeCoins(std::int32_t value) { (void)value; }  // does nothing, as designed
  // Fetches the coins lock (adding it to the store when missing); nothing else.
  void TransformOldCoinsToNewOnes();

  static constexpr std::int32_t maxTokens = 99999;
};

}  // namespace inward
