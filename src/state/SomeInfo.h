#pragma once
// Run information of SomeInfo.filedat (SerializeSomeInfo). A new record has an empty list;
// SerializeSomeInfo::GenNew gives the game's default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct SomeInfo {
  std::int32_t ballsAmmount = 0;  // sic
  bool isInfinite = false;
  std::int32_t ranA = 0;
  std::int32_t ranB = 0;
  nrbf::Nullable<nrbf::NetList<std::int32_t>> interModes;  // a null list comes back null
  static constexpr std::string_view nrbfClassName = "SomeInfo";
  static constexpr auto NrbfFields() {
    using R = SomeInfo;
    return std::tuple{nrbf::Field{"ballsAmmount", &R::ballsAmmount}, nrbf::Field{"isInfinite", &R::isInfinite},
                      nrbf::Field{"ranA", &R::ranA}, nrbf::Field{"ranB", &R::ranB},
                      nrbf::Field{"interModes", &R::interModes}};
  }
  bool operator==(const SomeInfo&) const = default;
};

}  // namespace inward
