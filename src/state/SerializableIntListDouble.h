#pragma once
// A named list of int lists (the toolkit's; no file of the game holds one).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"
#include "state/SerializableIntList.h"

namespace inward {

struct SerializableIntListDouble {
  std::optional<std::string> name;
  nrbf::Nullable<nrbf::NetList<SerializableIntList>> values;  // a null list comes back null
  static constexpr std::string_view nrbfClassName = "SerializableIntListDouble";
  static constexpr auto NrbfFields() {
    using R = SerializableIntListDouble;
    return std::tuple{nrbf::Field{"name", &R::name}, nrbf::Field{"values", &R::values}};
  }
  bool operator==(const SerializableIntListDouble&) const = default;
};

}  // namespace inward
