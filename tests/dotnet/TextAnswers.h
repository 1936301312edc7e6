#pragma once
// What .NET answers for text at the edges, as Mono answered (the peer's `utf8` and `base64`
// commands recompute both tables live, tests/dotnet/DotnetPeerTest.cpp).
#include <optional>
#include <string_view>

namespace inward::peer {

// How Encoding.UTF8 decodes ill-formed and boundary bytes: the UTF-16 units of the decoded text,
// in hex; "-" for none.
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

// What Convert.FromBase64String makes of a lock text: the bytes in hex ("-" for none), or
// nullopt where it throws. Space, tab, CR and LF are skipped anywhere, even inside the padding;
// every other character outside the alphabet is refused.
struct Base64Answer {
  std::string_view text;
  std::optional<std::string_view> bytes;
};

inline const Base64Answer kBase64Answers[] = {
    {"", "-"},
    {"Zg==", "66"},
    {"Zm9vYmFy", "666f6f626172"},
    {" Zm9v", "666f6f"},
    {"Zm9v ", "666f6f"},
    {"Zm 9v", "666f6f"},
    {"Zm\t9v", "666f6f"},
    {"Zm\r\n9v", "666f6f"},
    {"Z m 9 v Y m F y", "666f6f626172"},
    {"Zg= =", "66"},
    {"Z g = =", "66"},
    {"Zm9vYg==\r\n", "666f6f62"},
    {"\n", "-"},
    {"    ", "-"},
    {"Zh==", "66"},  // bits beyond the last byte need not be zero
    {"Zm9=", "666f"},
    {"Zm9v\vYmFy", std::nullopt},
    {"Zm9v\fYmFy", std::nullopt},
    {"Zm9v\xC2\xA0YmFy", std::nullopt},  // no-break space
    {std::string_view("Zg\0==", 5), std::nullopt},
    {"Zg=", std::nullopt},
    {"Zm9vYg", std::nullopt},
    {"Zg==Zg==", std::nullopt},
    {"=Zm9", std::nullopt},
    {"Zm-v", std::nullopt},
    {"Z===", std::nullopt},
    {"====", std::nullopt},
};

}  // namespace inward::peer
