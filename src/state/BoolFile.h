#pragma once
// One flag of the bool record files (SerializeBoolListValue, SerializeBoolValue).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct BoolFile {
  bool value = false;
  static constexpr std::string_view nrbfClassName = "BoolFile";
  static constexpr auto NrbfFields() {
    using R = BoolFile;
    return std::tuple{nrbf::Field{"value", &R::value}};
  }
  bool operator==(const BoolFile&) const = default;
};

}  // namespace inward
