/*
 * A record of one 32-bit integer, with the class name and field table the codec works from.
 */
#pragma once
// One unlocked amount of an SFile<num>.filedat (SerializeUnlockedValue).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct TheUnlockedValue {
  std::int32_t value = 0;
  static constexpr std::string_view nrbfClassName = "TheUnlockedValue";
  static constexpr auto NrbfFields() {
    using R = TheUnlockedValue;
    // The quoted text is the name in the file; renaming the C++ member must leave it unchanged.
    return std::tuple{nrbf::Field{"value", &R::value}};
  }
  bool operator==(const TheUnlockedValue&) const = default;
};

}  // namespace inward
