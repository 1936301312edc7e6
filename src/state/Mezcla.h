#pragma once
// One locked value: an integer kept as decimal text enciphered under its own pass phrase.
// Between operations every record the game holds is locked (isEncrypted true, value "",
// encryption the cipher text). Only Mzc changes a record, in place: callers and the lock store
// share one object through a MezclaPtr, so a change seen by one is seen by all.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

struct Mezcla {
  bool isEncrypted = false;
  // A string .NET wrote as null reads as "" and is written back as null.
  nrbf::Nullable<std::string> value;       // plain decimal text while unlocked; "" while locked
  nrbf::Nullable<std::string> encryption;  // Base64 cipher text while locked; "" while unlocked
  nrbf::Nullable<std::string> password;    // the pass phrase; also the record's key in the lock store

  // Member order is the order in the save file.
  static constexpr std::string_view nrbfClassName = "Mezcla";
  static constexpr auto NrbfFields() {
    return std::tuple{nrbf::Field{"isEncrypted", &Mezcla::isEncrypted}, nrbf::Field{"value", &Mezcla::value},
                      nrbf::Field{"encryption", &Mezcla::encryption}, nrbf::Field{"password", &Mezcla::password}};
  }
  bool operator==(const Mezcla&) const = default;
};

// The shared handle every holder of a lock keeps. Null means "no record".
using MezclaPtr = std::shared_ptr<Mezcla>;

}  // namespace inward
