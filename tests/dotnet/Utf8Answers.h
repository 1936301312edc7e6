#pragma once
// How .NET's Encoding.UTF8 decodes ill-formed and boundary bytes, as Mono's decoder answered
// (the peer's `utf8` command recomputes the table live). Each answer is the UTF-16 units of the
// decoded text, in hex; "-" for none.
#include <string_view>

namespace inward::peer {

struct Utf8Answer {
  std::string_view bytes;  // hex
  std::string_view units;
  std::string_view why;
};

inline constexpr Utf8Answer kUtf8Answers[] = {
    {"41", "0041", "ASCII"},
    {"c3a9", "00e9", "two bytes"},
    {"e0a080", "0800", "smallest three-byte"},
    {"ed9fbf", "d7ff", "last before the surrogates"},
    {"f0908080", "d800 dc00", "smallest four-byte"},
    {"f48fbfbf", "dbff dfff", "U+10FFFF"},
    {"80", "fffd", "stray continuation byte"},
    {"bf80", "fffd fffd", "two stray continuation bytes"},
    {"ff", "fffd", "never a lead"},
    {"fe41", "fffd 0041", "never a lead, then ASCII"},
    {"c080", "fffd fffd", "overlong two-byte lead stands alone"},
    {"c1bf", "fffd fffd", "overlong two-byte lead stands alone"},
    {"e080af", "fffd fffd", "overlong three-byte: lead and first byte together"},
    {"e09fbf", "fffd fffd", "overlong three-byte"},
    {"f0808080", "fffd fffd fffd", "overlong four-byte"},
    {"f08f8041", "fffd fffd 0041", "overlong four-byte, cut"},
    {"eda080", "fffd fffd", "surrogate"},
    {"edbfbf", "fffd fffd", "surrogate"},
    {"eda041", "fffd 0041", "surrogate, cut"},
    {"f4908080", "fffd fffd fffd", "beyond U+10FFFF"},
    {"f5808080", "fffd fffd fffd fffd", "lead beyond U+10FFFF stands alone"},
    {"f880808080", "fffd fffd fffd fffd fffd", "five-byte form"},
    {"c3", "fffd", "cut at the end"},
    {"e298", "fffd", "cut at the end"},
    {"f09f8e", "fffd", "cut at the end"},
    {"f4bf", "fffd", "cut at the end after an out-of-range byte"},
    {"e29841", "fffd 0041", "cut by ASCII"},
    {"f09f8e41", "fffd 0041", "cut by ASCII"},
    {"e28078", "fffd 0078", "cut by ASCII"},
    {"c3a9c3", "00e9 fffd", "well-formed, then cut"},
};

}  // namespace inward::peer
