#pragma once
// The unlocked things record: "/SaveData/nlck.filedat". No cache. No component of the game
// calls it.
#include <optional>
#include <string>

#include "state/UnlockedThings.h"

namespace inward {

class SerializeUnlockedThings {
public:
  static std::string FilePath();
  // Writes the record, logging ":: JUST SAVED (UnlockedThings) IN :: " + path; false on failure.
  static bool S(const UnlockedThings& saved);
  // The record (logged ":: LOADED (UnlockedThings) IN :: " + path); none when the file is
  // missing (error "TRYING TO LOAD (UnlockedThings) DOESNT EXIST IN " + path) or damaged (set
  // aside).
  static std::optional<UnlockedThings> L();
};

}  // namespace inward
