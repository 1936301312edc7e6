#pragma once
// Level-score lists per mode: "/SaveData/LevFile_0<mode>.filedat" (mode in decimal, so mode 60
// is "LevFile_060.filedat"). No cache: every load reads the file. The token arithmetic reads them.
#include <optional>
#include <string>

#include "codec/NrbfRecord.h"
#include "state/SelectedLevelSavedData.h"

namespace inward {

class SerializeLevelList {
public:
  static std::string FilePath(int mode);

  // Writes the list, logging "JUST SAVED - THE LIST OF SCORES - IN " + path; false on failure.
  static bool S(const nrbf::NetList<SelectedLevelSavedData>& allScores, int mode);
  // The list; a new empty one when the file is missing, no record when it is damaged or holds
  // another root (set aside).
  static std::optional<nrbf::NetList<SelectedLevelSavedData>> L(int mode);
  // Loads the list of `mode`, appends all-default records until it holds `ammount` (a longer
  // list is left as it is) and saves it under the same mode. A damaged file (already set aside)
  // counts as an empty list.
  static bool GenNewSavingLevelList(int mode, int ammount);
  // GenNewSavingLevelList for (0, 1), (1, 20), (60, 1), (4, 10), in this order.
  static void LevelsScoreGeneration();
};

}  // namespace inward
