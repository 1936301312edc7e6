#pragma once
// The one UTF-8 encoder and the one UTF-8 decoder of the program. Save files, deciphered lock
// texts, the JSON tools and the font all go through them, so every part agrees on what is text.
//
// Decoding is strict and repairs the way .NET's Encoding.UTF8 does (what BinaryFormatter and the
// lock cipher see): a well-formed sequence gives its code point; anything else (a stray
// continuation byte, an overlong form, a UTF-16 surrogate, a value beyond U+10FFFF, a sequence
// cut short) gives one U+FFFD per maximal subpart, the longest start of a sequence that could
// still have been well-formed (at least one byte). .NET, unlike Unicode's own recommendation,
// counts the first continuation byte into the subpart even when it is outside the lead's narrower
// range: E0 80, ED A0, F0 8F and F4 90 are one U+FFFD each, and the bytes after them start anew.
//
// Namespace `inward::text`, not the codec's: the renderer, which sits below the codec, uses it too.
#include <cstddef>
#include <string>
#include <string_view>

namespace inward::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// One step of decoding at byte `at` (< text.size()): the code point, or U+FFFD with `length` the
// maximal subpart to skip.
struct Decoded {
  char32_t codePoint;
  std::size_t length;  // bytes taken, 1 to 4
  bool wellFormed;
};
Decoded DecodeAt(std::string_view text, std::size_t at);

// The code point at `at`, moving `at` past it (or past the ill-formed bytes it replaces).
inline char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const Decoded d = DecodeAt(text, at);
  at += d.length;
  return d.codePoint;
}

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// `text` with each ill-formed sequence replaced by U+FFFD (EF BF BD).
std::string SanitizeUtf8(std::string_view text);

// The UTF-8 bytes of `codePoint` in `out`, and their count (1 to 4). A surrogate or a value
// beyond U+10FFFF, which no UTF-8 text can hold, is written as U+FFFD.
std::size_t EncodeUtf8(char32_t codePoint, char (&out)[4]);
void AppendUtf8(std::string& out, char32_t codePoint);
inline std::string Utf8Of(char32_t codePoint) {
  std::string s;
  AppendUtf8(s, codePoint);
  return s;
}

}  // namespace inward::text
