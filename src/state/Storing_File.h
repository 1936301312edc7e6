#pragma once
// One named value of the named-value store: a key and its value slots. The store hands out
// shared records; callers change `part` in place and pass the record to Saving_StoringFile::Saving.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"
#include "state/Storing_File_Part.h"

namespace inward {

struct Storing_File {
  // A null key or part (from a file .NET wrote) reads as "" or a new part, and is written back
  // as null.
  nrbf::Nullable<std::string> codename;  // the key; "" in a new record
  nrbf::Nullable<Storing_File_Part> part;

  static constexpr std::string_view nrbfClassName = "Storing_File";
  static constexpr auto NrbfFields() {
    return std::tuple{nrbf::Field{"codename", &Storing_File::codename}, nrbf::Field{"part", &Storing_File::part}};
  }
  bool operator==(const Storing_File&) const = default;
};

// The shared handle callers keep. Null means "no record".
using Storing_FilePtr = std::shared_ptr<Storing_File>;

}  // namespace inward
