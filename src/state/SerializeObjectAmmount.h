#pragma once
// Lists of object amounts: "/SaveData/SFile<num>.filedat", the name space SerializeUnlockedValue
// shares. No cache. No component of the game calls it.
#include <optional>
#include <string>

#include "codec/NrbfRecord.h"
#include "state/ObjectAmmount.h"

namespace inward {

class SerializeObjectAmmount {
public:
  static std::string FilePath(int num);
  static bool S(const nrbf::NetList<ObjectAmmount>& allScores, int num);  // false (logged) on failure
  // The list; none when the file is missing, damaged (set aside) or holds a single
  // TheUnlockedValue (SerializeUnlockedValue's).
  static std::optional<nrbf::NetList<ObjectAmmount>> L(int num);
};

}  // namespace inward
