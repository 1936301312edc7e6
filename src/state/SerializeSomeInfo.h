#pragma once
// The run information record: "/SaveData/SomeInfo.filedat". No cache. No component of the game
// calls it.
#include <optional>
#include <string>

#include "state/SomeInfo.h"

namespace inward {

class SerializeSomeInfo {
public:
  static std::string FilePath();
  static bool S(const SomeInfo& saved);  // false (logged) on failure
  // The record; GenNew() (not saved) when the file is missing, no record when it is damaged or
  // holds another root (set aside).
  static std::optional<SomeInfo> L();
  // ballsAmmount 0, isInfinite false, ranA 0, ranB 0, interModes [1, 0].
  static SomeInfo GenNew();
};

}  // namespace inward
