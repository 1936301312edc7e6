#pragma once
// A list of ints wrapped in a record (the toolkit's; no file of the game holds one).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct SerializableIntList {
  nrbf::Nullable<nrbf::NetList<std::int32_t>> values;  // a null list comes back null
  static constexpr std::string_view nrbfClassName = "SerializableIntList";
  static constexpr auto NrbfFields() {
    using R = SerializableIntList;
    return std::tuple{nrbf::Field{"values", &R::values}};
  }
  bool operator==(const SerializableIntList&) const = default;
};

}  // namespace inward
