#pragma once
// Unlocked things of nlck.filedat (SerializeUnlockedThings). A new record has no list (null in
// the file).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct UnlockedThings {
  std::optional<nrbf::NetList<std::int32_t>> inter;
  std::int32_t modes = 0;
  static constexpr std::string_view nrbfClassName = "UnlockedThings";
  static constexpr auto NrbfFields() {
    using R = UnlockedThings;
    return std::tuple{nrbf::Field{"inter", &R::inter}, nrbf::Field{"modes", &R::modes}};
  }
  bool operator==(const UnlockedThings&) const = default;
};

}  // namespace inward
