#pragma once
// An amount of a named object, as kept in the lists of SFile<num>.filedat (SerializeObjectAmmount).
// The spellings `ammount` and `somScor` are the member names in the files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct ObjectAmmount {
  std::optional<std::string> name;  // may be absent (null), as the game's class allows
  std::int32_t ammount = 0;
  bool somScor = false;

  ObjectAmmount() = default;  // for reading only; the game always makes one with all three values
  ObjectAmmount(std::optional<std::string> n, std::int32_t a, bool l) : name(std::move(n)), ammount(a), somScor(l) {}

  static constexpr std::string_view nrbfClassName = "ObjectAmmount";
  static constexpr auto NrbfFields() {
    using R = ObjectAmmount;
    return std::tuple{nrbf::Field{"name", &R::name}, nrbf::Field{"ammount", &R::ammount},
                      nrbf::Field{"somScor", &R::somScor}};
  }
  bool operator==(const ObjectAmmount&) const = default;
};

}  // namespace inward
