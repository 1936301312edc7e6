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

std::optional<nrbf::NetList<SelectedLevelSavedData>> SerializeLevelList::L(int mode) {
  auto loaded = SaveFolder::Load<nrbf::NetList<SelectedLevelSavedData>>(FilePath(mode));
  if (loaded.state == SaveFolder::State::Missing) return nrbf::NetList<SelectedLevelSavedData>{};
  return std::move(loaded.value);
}

bool SerializeLevelList::GenNewSavingLevelList(int mode, int ammount) {
  // The damaged bytes are already kept aside, so a fresh list cannot overwrite them.
  nrbf::NetList<SelectedLevelSavedData> list = L(mode).value_or(nrbf::NetList<SelectedLevelSavedData>{});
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
