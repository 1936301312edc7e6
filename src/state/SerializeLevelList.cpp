#include "state/SerializeLevelList.h"

#include "platform/io/Debug.h"
#include "state/SaveFolder.h"

namespace inward {

std::string SerializeLevelList::FilePath(int mode) {
  return SaveFolder::Path() + "LevFile_0" + std::to_string(mode) + ".filedat";
}

bool SerializeLevelList::S(const nrbf::NetList<SelectedLevelSavedData>& allScores, int mode) {
  const std::string path = FilePath(mode);
  if (!SaveFolder::Save(path, allScores)) return false;
  Debug::Log("JUST SAVED - THE LIST OF SCORES - IN " + path);
  return true;
}

nrbf::NetList<SelectedLevelSavedData> SerializeLevelList::L(int mode) {
  auto loaded = SaveFolder::Load<nrbf::NetList<SelectedLevelSavedData>>(FilePath(mode));
  return loaded.value ? std::move(*loaded.value) : nrbf::NetList<SelectedLevelSavedData>{};
}

bool SerializeLevelList::GenNewSavingLevelList(int mode, int ammount) {
  nrbf::NetList<SelectedLevelSavedData> list = L(mode);
  // The toolkit's list growth: add (target - count) records when short, else none.
  for (auto count = static_cast<int>(list.items.size()); count < ammount; ++count) list.Add(SelectedLevelSavedData{});
  return S(list, mode);
}

void SerializeLevelList::LevelsScoreGeneration() {
  GenNewSavingLevelList(0, 1);
  GenNewSavingLevelList(1, 20);
  GenNewSavingLevelList(60, 1);
  GenNewSavingLevelList(4, 10);
}

}  // namespace inward
