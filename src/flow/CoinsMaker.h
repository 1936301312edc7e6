#pragma once
// CoinsMaker: changes the two locked currencies, the coins and the second currency ("hedrons").
// Each call fetches its lock from the lock store (GenerateLock("0", pass) then GenerateAndLoad, so
// the first call of a run reads "optidat.mzc" and a new lock starts at "0"); every changing call
// then saves the lock store and writes the new value to the debug log. Nothing in the game calls
// these; they are public for the scene's controls. Pass phrases: settings "locks.coins" (29
// letters and digits) and "locks.secondCurrency" (25), build settings like every lock's.
//
//   coins->GiveMeCoins("-2");            // a continue paid for: the lock holds two fewer
//   int left = Mzc::ToInt(coins->CurrentCoins());
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "state/Mezcla.h"

namespace inward {

class CoinsMaker : public Component {
public:
  // coins += ammount (decimal text, may be negative; 32-bit wrap-around as every lock). A text that
  // is no integer leaves the coins as they were (logged by Mzc) and saves nothing.
  void GiveMeCoins(std::string_view ammount);
  // coins = ammount, stored as given (any text; "" is refused by Mzc and changes nothing).
  void EqualsCoins(std::string_view ammount);
  // The coins as decimal text ("0" when the lock cannot be read).
  std::string CurrentCoins();
  void GiveMeHedrons(std::string_view ammount);  // the second currency, as GiveMeCoins
  void EqualsHedrons(std::string_view ammount);
  std::string CurrentHedrons();

  // The stored lock of each currency (added to the store when missing); null when its pass phrase
  // is not set (logged). Shared with TokenComponent.
  static MezclaPtr CoinsLock();
  static MezclaPtr HedronsLock();
};

}  // namespace inward
