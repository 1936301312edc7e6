#include "flow/TokenComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flow/CoinsMaker.h"
#include "platform/io/Debug.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/SerializeLevelList.h"
#include "toolkit/RaySoundHandler.h"

namespace inward {

namespace {

// Whole tokens in `score` by repeated subtraction, never more than maxTokens: the closed form of
// that loop (which would take 99999 passes on a large score).
std::int64_t WholeTokens(std::int64_t score, std::int32_t tokenValue) {
  if (score < tokenValue) return 0;
  return std::min<std::int64_t>(score / tokenValue, TokenComponent::maxTokens);
}

bool TokenValueUsable(std::int32_t tokenValue) {
  if (tokenValue > 0) return true;
  // Zero would never stop the subtraction and a negative one counts upwards: a bad scene value.
  Debug::LogError("TOKEN VALUE MUST BE POSITIVE (" + std::to_string(tokenValue) + ")");
  return false;
}

std::int32_t LessWasted(std::int64_t tokens, std::int32_t wasted) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(tokens - wasted, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t TokenComponent::ReturningTokens() const {
  if (!TokenValueUsable(tokenValue)) return LessWasted(0, wasted.value);
  return LessWasted(WholeTokens(storedScore, tokenValue), wasted.value);
}

float TokenComponent::ReturnSliderValue(float target, bool addLeftOvers) const {
  if (!TokenValueUsable(tokenValue)) return 0;
  double s = (addLeftOvers ? target * 0.5 : target) + static_cast<double>(storedScoreOld);
  if (s >= tokenValue) s -= static_cast<double>(std::min<double>(std::floor(s / tokenValue), maxTokens)) * tokenValue;
  return static_cast<float>(s / tokenValue);
}

std::int32_t TokenComponent::ReturnTokenSliderValue(std::int32_t current, bool addLeftOvers,
                                                    RaySoundHandler* soundSource) {
  const std::int64_t score = static_cast<std::int64_t>(storedScoreOld) + (addLeftOvers ? current / 2 : current);
  const std::int32_t n = TokenValueUsable(tokenValue) ? static_cast<std::int32_t>(WholeTokens(score, tokenValue)) : 0;
  if (n != oldTokenValue && dontIgnore && soundSource) {
    soundSource->SetVolume("pup_fx", 0.75f);
    soundSource->PlaySound("pup_fx");
  }
  oldTokenValue = n;
  dontIgnore = true;
  return LessWasted(n, wasted.value);
}

void TokenComponent::Adjust() {
  const std::int32_t total = ReturnTotalScore();
  storedScoreOld = total;
  storedScore = total;
}

std::int32_t TokenComponent::ReturnTotalScore() const {
  for (int mode : {0, 1, 60, 61}) (void)SerializeLevelList::L(mode);
  return 0;
}

void TokenComponent::EarnTheCoins(std::int32_t score) {
  MezclaPtr coins = CoinsMaker::CoinsLock();
  if (!coins) return;
  // The design counts score down one by one into a counter that restarts at 250, and adds what the
  // counter holds at the end: score mod 250.
  const std::int32_t earned = score > 0 ? score % 250 : 0;
  Mzc::OperationPlusInt(coins, std::to_string(earned));
  Mezcla_Storing::Saving(coins);
  Debug::Log("COINS: " + Mzc::ReceiveInt(coins));
}

void TokenComponent::TransformOldCoinsToNewOnes() { (void)CoinsMaker::CoinsLock(); }

}  // namespace inward
