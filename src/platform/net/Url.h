#pragma once
// URL pieces the game builds by hand.
#include <string>
#include <string_view>

namespace inward {

struct Url {
  // `text` as one path segment: every byte outside the unreserved set (letters, digits, "-._~")
  // percent-encoded, so a name with "/", "?", "#", "%", spaces or UTF-8 stays one segment.
  static std::string EscapeSegment(std::string_view text);
};

}  // namespace inward
