#pragma once
// One unlocked amount: "/SaveData/SFile<num>.filedat", the name space SerializeObjectAmmount
// shares. No cache. No component of the game calls it.
#include <optional>
#include <string>

#include "state/TheUnlockedValue.h"

namespace inward {

class SerializeUnlockedValue {
public:
  static std::string FilePath(int num);
  // Writes the record, logging ":: JUST SAVED THE AMMOUNT OF ITEMS IN :: " + path; false on failure.
  static bool S(const TheUnlockedValue& allScores, int num);
  // The record (logged ":: LOADED THE AMMOUNT OF ITEMS IN :: " + path); none when the file is
  // missing (logged "TRYING TO LOAD (ObjectAmmount) DOESNT EXIST IN " + path, the game's text),
  // damaged (set aside) or holds a list of ObjectAmmount (SerializeObjectAmmount's).
  static std::optional<TheUnlockedValue> L(int num);
};

}  // namespace inward
