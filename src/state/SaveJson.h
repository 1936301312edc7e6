#pragma once
// A JSON picture of a save file that can be turned back into the same stream (inward-save's
// dump and write).
//
//   record  {"class": NAME, member: value, ...}   members in declaration order
//   list    {"list": ELEMENT, "size": n, "capacity": c, "version": v, "items": [first n elements]}
//           ELEMENT is the record class name or the system type ("System.String", "System.Int32")
//   array   [items]
//   Single  the shortest decimal text that reads back as the same 32-bit value; a value that is not
//           finite is the string "NaN", "Infinity" or "-Infinity" (as are Doubles)
//   absent strings, arrays, records and lists: null
//
// Writing needs the member types, which JSON does not carry: records are resolved by class name
// among the game's save-file classes (the ones in src/state), so only such files can be written
// back. The library name written is the setting "saves.libraryName", as in every save.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codec/NrbfValue.h"

namespace inward {

class SaveJson {
public:
  // The picture of any stream root (also of classes we do not know).
  static nlohmann::ordered_json ToJson(const nrbf::Value& root);
  // The stream root described by `json`; fails (with the path of the offending value) on an
  // unknown class, a missing or extra member, or a value of the wrong type.
  static nrbf::Result<nrbf::Value> FromJson(const nlohmann::ordered_json& json);

  // The shortest text that reads back (through a double, as JSON is read) as exactly `value`.
  static std::string FloatText(float value);
  // Names of the record classes FromJson knows, sorted.
  static std::vector<std::string> KnownClasses();
};

}  // namespace inward
