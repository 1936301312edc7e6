/*
 * Pairs two floats with the field names that the NRBF codec stores them under.
 */
#pragma once
// Experience record of exp.filedat (SerializeExp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct ExpData {
  float exp = 0;
  float add = 0;
  static constexpr std::string_view nrbfClassName = "ExpData";
  static constexpr auto NrbfFields() {
    using R = ExpData;
    return std::tuple{nrbf::Field{"exp", &R::exp}, nrbf::Field{"add", &R::add}};
  }
  // Compares the floats exactly, so a record holding NaN is unequal even to itself.
  bool operator==(const ExpData&) const = default;
};

}  // namespace inward
