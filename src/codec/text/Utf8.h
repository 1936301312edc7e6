#pragma once
// Text decoding the way .NET decodes UTF-8 from a save file: well-formed text passes unchanged,
// and every ill-formed sequence (maximal subpart, as Unicode recommends) becomes U+FFFD. Stream
// strings and deciphered lock texts go through it, so nothing downstream (the JSON dump, the log)
// ever sees invalid UTF-8.
#include <string>
#include <string_view>

namespace inward::nrbf {

// True when `text` is well-formed UTF-8 (no surrogates, no overlong forms, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);
// `text` with each ill-formed sequence replaced by U+FFFD (EF BF BD).
std::string SanitizeUtf8(std::string_view text);

}  // namespace inward::nrbf
