/*
 * Both currencies take the same path: Fetch turns a lock name into the stored lock, an Mzc
 * operation changes that lock in place, and SaveAndLog writes it out. The lock is fetched again on
 * each call, so nothing is kept here between calls.
 */
#include "flow/CoinsMaker.h"

#include "platform/io/Debug.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"

namespace inward {

namespace {

MezclaPtr Fetch(std::string_view lockName) {
  return Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", LockPass::Of(lockName)));
}

// Saves only a change that took: a refused text leaves the lock as it was, and the file too.
void SaveAndLog(const MezclaPtr& lock, const MezclaPtr& changed, std::string_view label) {
  // `changed` serves only as the sign of success; the value saved and logged is read from `lock`.
  if (!changed) return;
  Mezcla_Storing::Saving(lock);
  Debug::Log(std::string(label) + Mzc::ReceiveInt(lock));
}

// A missing lock reads as "0", so callers can convert the text without a test but cannot tell it
// from a zero balance.
std::string Current(const MezclaPtr& lock) { return lock ? Mzc::ReceiveInt(lock) : "0"; }

}  // namespace

MezclaPtr CoinsMaker::CoinsLock() { return Fetch("coins"); }
MezclaPtr CoinsMaker::HedronsLock() { return Fetch("secondCurrency"); }

void CoinsMaker::GiveMeCoins(std::string_view ammount) {
  MezclaPtr lock = CoinsLock();
  if (lock) SaveAndLog(lock, Mzc::OperationPlusInt(lock, ammount), "COINS: ");
}

void CoinsMaker::EqualsCoins(std::string_view ammount) {
  MezclaPtr lock = CoinsLock();
  if (lock) SaveAndLog(lock, Mzc::OperationEqualsInt(lock, ammount), "COINS: ");
}

std::string CoinsMaker::CurrentCoins() { return Current(CoinsLock()); }

void CoinsMaker::GiveMeHedrons(std::string_view ammount) {
  MezclaPtr lock = HedronsLock();
  if (lock) SaveAndLog(lock, Mzc::OperationPlusInt(lock, ammount), "HEDRONS: ");
}

void CoinsMaker::EqualsHedrons(std::string_view ammount) {
  MezclaPtr lock = HedronsLock();
  if (lock) SaveAndLog(lock, Mzc::OperationEqualsInt(lock, ammount), "HEDRONS: ");
}

std::string CoinsMaker::CurrentHedrons() { return Current(HedronsLock()); }

}  // namespace inward
