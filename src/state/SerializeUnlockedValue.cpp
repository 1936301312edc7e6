/*
 * Saves and loads one TheUnlockedValue per number, logging the outcome with the path used.
 */
#include "state/SerializeUnlockedValue.h"

#include "platform/io/Debug.h"
#include "codec/NrbfRecord.h"
#include "state/ObjectAmmount.h"
#include "state/SaveFolder.h"

namespace inward {

std::string SerializeUnlockedValue::FilePath(int num) {
  return SaveFolder::Path() + "SFile" + std::to_string(num) + ".filedat";
}

bool SerializeUnlockedValue::S(const TheUnlockedValue& allScores, int num) {
  const std::string path = FilePath(num);
  if (!SaveFolder::Save(path, allScores)) return false;
  Debug::Log(":: JUST SAVED THE AMMOUNT OF ITEMS IN :: " + path);
  return true;
}

std::optional<TheUnlockedValue> SerializeUnlockedValue::L(int num) {
  const std::string path = FilePath(num);
  // The second type names the other root that may lie under this number, since
  // SerializeObjectAmmount builds the same path.
  auto loaded = SaveFolder::LoadBeside<TheUnlockedValue, nrbf::NetList<ObjectAmmount>>(path);
  // Only a missing file and a successful read are logged here; a file of the other kind or a
  // damaged one returns empty without a line from this method.
  if (loaded.state == SaveFolder::State::Missing) {
    Debug::Log("TRYING TO LOAD (ObjectAmmount) DOESNT EXIST IN " + path);
  } else if (loaded.value) {
    Debug::Log(":: LOADED THE AMMOUNT OF ITEMS IN :: " + path);
  }
  return loaded.value;
}

}  // namespace inward
