#pragma once
// The old options record: "/SaveData/optidat.filedat". No cache. No component of the game calls
// it (the options of the game live in the named-value store).
#include <optional>
#include <string>

#include "state/someoptionsdata.h"

namespace inward {

class SerializeOptions {
public:
  static std::string FilePath();
  static bool S(const someoptionsdata& allScores);  // false (logged) on failure
  // The record, or none when the file is missing or damaged (set aside).
  static std::optional<someoptionsdata> L();
};

}  // namespace inward
