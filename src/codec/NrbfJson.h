#pragma once
// A JSON picture of a stream's value graph, for tools, logs and tests. Kept out of Nrbf.h so that
// code that only reads and writes records does not pull in the JSON library.
#include <nlohmann/json.hpp>

#include "codec/NrbfValue.h"

namespace inward::nrbf {

// A class is an object whose "$class" is the class name followed by its members in order;
// arrays are JSON arrays (more than one dimension: {"$lengths": [...], "$items": [...]}); Single
// and Double that are not finite are the strings "NaN", "Infinity", "-Infinity"; Char and Decimal
// are strings (a Char that UTF-8 cannot hold is U+FFFD). Shared objects appear at each use.
nlohmann::ordered_json ToJson(const Value& root);

}  // namespace inward::nrbf
