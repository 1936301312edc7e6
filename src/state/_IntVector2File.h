#pragma once
// Two ints (the toolkit's; no file of the game holds one). The leading underscore is the class
// name in the files, so it stays (reserved-looking in C++, but used only as a plain struct name).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct _IntVector2File {
  std::int32_t x = 0;
  std::int32_t y = 0;
  static constexpr std::string_view nrbfClassName = "_IntVector2File";
  static constexpr auto NrbfFields() {
    using R = _IntVector2File;
    return std::tuple{nrbf::Field{"x", &R::x}, nrbf::Field{"y", &R::y}};
  }
  bool operator==(const _IntVector2File&) const = default;
};

}  // namespace inward
