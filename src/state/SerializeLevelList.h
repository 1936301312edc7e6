#pragma once
// Level-score lists per mode: "/SaveData/LevFile_0<mode>.filedat" (mode in decimal, so mode 60
// is "LevFile_060.filedat"). No cache: every load reads the file. The token arithmetic reads them.
#include <string>

#include "codec/NrbfRecord.h"
#include "state/SelectedLevelSavedData.h"

namespace inward {

class SerializeLevelList {
public:
  static std::string FilePath(int mode);

  // Writes the list, logging "JUST SAVED - THE LIST OF SCORES - IN " + path; false on failure.
  static bool S(const nrbf::NetList<SelectedLevelSavedData>& allScores, int mode);
  // The list; a new empty one when the file is missing or damaged (set aside).
  static nrbf::NetList<SelectedLevelSavedData> L(int mode);
  // Loads the list of `mode`, appends all-default records until it holds `ammount` (a longer
  // list is left as it is) and saves it under the same mode.
  static bool GenNewSavingLevelList(int mode, int ammount);
  // GenNewSavingLevelList for (0, 1), (1, 20), (60, 1), (4, 10), in this order.
  static void LevelsScoreGeneration();
};

}  // namespace inward
