#pragma once
// JSON from outside the shipped assets (the data folder, tool input) is parsed with bounds:
// an oversized or deeply nested text is refused before anything recursive walks it, so a hostile
// file costs a log line instead of the stack.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace inward {

// The parsed value, or nullopt when `text` is longer than `maxBytes`, nests arrays/objects deeper
// than `maxDepth` (a top-level object is depth 1) or is not JSON. On refusal `error` (when given)
// gets a short reason fit for the log.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth,
                                               std::string* error);

}  // namespace inward
