#pragma once
// The experience record: "/SaveData/exp.filedat". No cache. No component of the game calls it.
#include <optional>
#include <string>

#include "state/ExpData.h"

namespace inward {

class SerializeExp {
public:
  static std::string FilePath();
  static bool S(const ExpData& exp);  // false (logged) on failure
  // The record, or none when the file is missing or damaged (set aside).
  static std::optional<ExpData> L();
};

}  // namespace inward
