#pragma once
// The value slots of one named value: one slot per value kind. A key uses one slot and the store
// does not record which; the others keep their defaults. Absent strings and arrays stay absent
// (null in the file), which is not the same as "" or an empty array.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/NrbfRecord.h"

namespace inward {

struct Storing_File_Part {
  std::optional<std::string> string_value;
  float float_value = 0;
  std::int32_t int_value = 0;
  bool bool_value = false;
  std::optional<std::vector<std::optional<std::string>>> array_string_value;  // entries may be null too
  std::optional<std::vector<float>> array_float_value;
  std::optional<std::vector<std::int32_t>> array_int_value;
  std::optional<std::vector<bool>> array_bool_value;

  static constexpr std::string_view nrbfClassName = "Storing_File_Part";
  static constexpr auto NrbfFields() {
    using P = Storing_File_Part;
    return std::tuple{nrbf::Field{"string_value", &P::string_value},
                      nrbf::Field{"float_value", &P::float_value},
                      nrbf::Field{"int_value", &P::int_value},
                      nrbf::Field{"bool_value", &P::bool_value},
                      nrbf::Field{"array_string_value", &P::array_string_value},
                      nrbf::Field{"array_float_value", &P::array_float_value},
                      nrbf::Field{"array_int_value", &P::array_int_value},
                      nrbf::Field{"array_bool_value", &P::array_bool_value}};
  }
  bool operator==(const Storing_File_Part&) const = default;
};

}  // namespace inward
