#pragma once
// Once-only flags: names asked for once per installation ("FirstInfo.save", a list of strings in
// the save folder) or once per run of the application (memory only). The game asks for "Tut"
// forever (first start goes to the tutorial) and "startFade" once per run.
//
// A "FirstInfo.save" that cannot be read as a list of strings is moved aside (".damaged") and
// counts as an empty list, so a damaged file leads to the tutorial once and is then rewritten.
#include <string>
#include <string_view>

#include "codec/NrbfRecord.h"

namespace inward {

class ValueIsDetectedOnce {
public:
  static std::string FilePath();  // persistent data path + "/SaveData/FirstInfo.save"

  // True the first time `targetName` is asked for on this installation (the name is then added
  // to the file), false ever after (logged "THE VALUE (name) HAS BEEN DETECTED ONLY ONCE").
  // Still true when the file cannot be written (logged): the name is then asked again next run.
  static bool DetectForever(std::string_view targetName);
  // Forgets `targetName` (the first entry equal to it) and writes the list back, also when
  // nothing was removed, so the call creates the file.
  static void ClearDetectForever(std::string_view targetName);
  // True the first time `targetName` is asked for in this run; nothing is stored.
  static bool DetectSingleRun(std::string_view targetName);

  static const nrbf::NetList<std::string>& storedList();
  static void ResetForTesting();  // forgets the names of this run
};

}  // namespace inward
