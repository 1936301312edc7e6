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
//
// Bounds of writing, so that hostile JSON costs an error message, never the memory, and what is
// written is a file the game reads:
//   the text         at most maxJsonBytes (16 MiB, four times the largest save; the game's own
//                    saves dump to a few kilobytes), nested at most maxJsonDepth (128: a dump nests
//                    at most two levels per stream object, and the reader takes 64 objects deep)
//   a list           "capacity" from its size up to maxListCapacity (65536: the game's longest
//                    list holds a few dozen records, and .NET grows a list only by doubling)
//   all values       at most maxValues slots in all (members, array elements, list slots:
//                    4 Mi, one per byte of the largest save), and the strings at most
//                    Files::maxSaveBytes bytes in all
//   the stream       at most Files::maxSaveBytes, and read back by the game's own reader
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
  // JSON text (as ToJson prints it) to the bytes of a save file, every bound above checked; the
  // error says which was passed, or where the picture is wrong.
  static nrbf::Result<std::vector<std::uint8_t>> SaveBytesFromText(std::string_view text);

  static constexpr std::size_t maxJsonBytes = std::size_t{16} << 20;
  static constexpr int maxJsonDepth = 128;
  static constexpr std::int64_t maxListCapacity = 65536;
  static constexpr std::size_t maxValues = std::size_t{4} << 20;

  // The shortest text that reads back (through a double, as JSON is read) as exactly `value`.
  static std::string FloatText(float value);
  // Names of the record classes FromJson knows, sorted.
  static std::vector<std::string> KnownClasses();
};

}  // namespace inward
