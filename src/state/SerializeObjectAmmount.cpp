/*
 * Saves and loads lists of ObjectAmmount, one numbered file per list.
 */
#include "state/SerializeObjectAmmount.h"

#include "state/SaveFolder.h"
#include "state/TheUnlockedValue.h"

namespace inward {

// Number 3 gives "SFile3.filedat", the same path as SerializeUnlockedValue::FilePath(3), so the
// two must change together.
std::string SerializeObjectAmmount::FilePath(int num) {
  return SaveFolder::Path() + "SFile" + std::to_string(num) + ".filedat";
}

bool SerializeObjectAmmount::S(const nrbf::NetList<ObjectAmmount>& allScores, int num) {
  return SaveFolder::Save(FilePath(num), allScores);
}

std::optional<nrbf::NetList<ObjectAmmount>> SerializeObjectAmmount::L(int num) {
  return SaveFolder::LoadBeside<nrbf::NetList<ObjectAmmount>, TheUnlockedValue>(FilePath(num)).value;
}

}  // namespace inward
