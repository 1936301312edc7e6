/*
 * A plain value record of three scores and two flags that gives the stream codec its class name
 * and member list.
 */
#pragma once
// Saved result of one selectable level, as kept in the level-score lists (SerializeLevelList).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct SelectedLevelSavedData {
  std::int32_t score001 = 0;
  std::int32_t score002 = 0;
  std::int32_t score003 = 0;
  bool cleared = false;
  bool unlocked = false;
  static constexpr std::string_view nrbfClassName = "SelectedLevelSavedData";
  static constexpr auto NrbfFields() {
    using R = SelectedLevelSavedData;
    // The strings are the member names given to the codec, separate from the C++ identifiers, and
    // the tuple fixes their order.
    return std::tuple{nrbf::Field{"score001", &R::score001}, nrbf::Field{"score002", &R::score002},
                      nrbf::Field{"score003", &R::score003}, nrbf::Field{"cleared", &R::cleared},
                      nrbf::Field{"unlocked", &R::unlocked}};
  }
  // A new member joins this comparison by itself, but must be added to NrbfFields by hand.
  bool operator==(const SelectedLevelSavedData&) const = default;
};

}  // namespace inward
