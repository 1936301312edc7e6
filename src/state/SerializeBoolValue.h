#pragma once
// One flag in a file of its own: "/SaveData/IntValue_<name>.filedat", the name space that
// SerializeBoolListValue::S / L share. No cache. No component of the game calls it.
#include <optional>
#include <string>
#include <string_view>

#include "state/BoolFile.h"

namespace inward {

class SerializeBoolValue {
public:
  static std::string FilePath(std::string_view name);

  // Writes the record, logging ":: JUST SAVED - INT - IN :: " + path; false (logged) on failure.
  static bool S(const BoolFile& target, std::string_view name);
  // The record: a new false one when the file is missing (logged "TRYING TO LOAD - INT - DOESNT
  // EXIST IN " + path); no record when the file holds a list of BoolFile (SerializeBoolListValue's,
  // left in place) or is damaged (set aside).
  static std::optional<BoolFile> L(std::string_view name);
};

}  // namespace inward
