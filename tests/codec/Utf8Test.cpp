// The one UTF-8 decoder and encoder (codec/text/Utf8.h) against .NET's answers, and everything
// that draws or stores text through them: stream strings, the font.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "codec/Nrbf.h"
#include "codec/NrbfJson.h"
#include "codec/text/Utf8.h"
#include "dotnet/TextAnswers.h"
#include "platform/render/Font.h"
#include "state/SaveJson.h"

namespace inward::text {
namespace {

std::string FromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// The UTF-16 units of code points, as the peer prints them.
std::string Units(const std::u32string& cps) {
  std::string out;
  const auto unit = [&](unsigned u) {
    char b[8];
    std::snprintf(b, sizeof b, "%s%04x", out.empty() ? "" : " ", u);
    out += b;
  };
  for (char32_t c : cps) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out.empty() ? "-" : out;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

TEST(Utf8Test, DecodesAsDotnetDoes) {
  for (const auto& c : peer::kUtf8Answers) {
    SCOPED_TRACE(std::string(c.bytes) + " (" + std::string(c.why) + ")");
    const std::string bytes = FromHex(c.bytes);
    const std::u32string cps = Decode(bytes);
    EXPECT_EQ(Units(cps), c.units);
    // Repair, validity and the font's decoding are the same decoder.
    std::string repaired;
    for (char32_t cp : cps) AppendUtf8(repaired, cp);
    EXPECT_EQ(SanitizeUtf8(bytes), repaired);
    EXPECT_EQ(IsValidUtf8(bytes), c.units.find("fffd") == std::string_view::npos);
    std::u32string drawn;
    for (std::size_t i = 0; i < bytes.size();) drawn.push_back(Font::NextCodepoint(bytes, i));
    EXPECT_EQ(drawn, cps) << "the font draws what the decoder reads";
    // A stream string record reads the same text.
    std::vector<std::uint8_t> stream = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,
                                        6, 1, 0, 0, 0, static_cast<std::uint8_t>(bytes.size())};
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    stream.push_back(11);
    auto root = nrbf::Read(stream);
    ASSERT_TRUE(root) << root.error;
    EXPECT_EQ(*root->AsString(), repaired);
  }
}

// The font (the real one and its bitmap stand-in) draws ill-formed bytes as the U+FFFD the
// decoder reads there, pixel for pixel.
TEST(Utf8Test, TheFontDrawsReplacementCharactersForIllFormedBytes) {
  for (const char* path : {"", "/nonexistent/NoSuchFont.ttf"}) {
    Font font(*path ? std::string(path) : Font::DefaultPath());
    SCOPED_TRACE(font.IsFallback() ? "bitmap stand-in" : "real font");
    for (const char* bad : {"a\xC0\xAF" "b", "\xED\xA0\x80", "\xF4\x90\x80\x80!", "\xE2\x98"}) {
      SCOPED_TRACE(::testing::PrintToString(std::string(bad)));
      SDL_Surface* drawn = font.RenderText(bad, 20, false);
      SDL_Surface* expected = font.RenderText(SanitizeUtf8(bad), 20, false);
      ASSERT_NE(drawn, nullptr);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(font.TextAdvance(bad, 20, false), font.TextAdvance(SanitizeUtf8(bad), 20, false));
      ASSERT_EQ(drawn->w, expected->w);
      ASSERT_EQ(drawn->h, expected->h);
      bool same = true;
      for (int y = 0; y < drawn->h && same; ++y) {
        const auto* a = static_cast<const std::uint8_t*>(drawn->pixels) + y * drawn->pitch;
        const auto* b = static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch;
        same = std::equal(a, a + drawn->w * 4, b);
      }
      EXPECT_TRUE(same);
      SDL_FreeSurface(drawn);
      SDL_FreeSurface(expected);
    }
  }
}

TEST(Utf8Test, EncodesEveryScalarValueAndReplacesTheRest) {
  const struct {
    char32_t cp;
    std::string_view hex;
  } cases[] = {{0, "00"},           {0x7F, "7f"},           {0x80, "c280"},         {0x7FF, "dfbf"},
               {0x800, "e0a080"},   {0xD7FF, "ed9fbf"},     {0xD800, "efbfbd"},     {0xDFFF, "efbfbd"},
               {0xE000, "ee8080"},  {0xFFFF, "efbfbf"},     {0x10000, "f0908080"},  {0x10FFFF, "f48fbfbf"},
               {0x110000, "efbfbd"}, {0xFFFFFFFF, "efbfbd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    const std::string bytes = Utf8Of(c.cp);
    EXPECT_EQ(bytes, FromHex(c.hex));
    // Whatever is encoded decodes as one well-formed code point.
    const Decoded d = DecodeAt(bytes, 0);
    EXPECT_TRUE(d.wellFormed);
    EXPECT_EQ(d.length, bytes.size());
  }
  // The stream writer's Char and the JSON picture of it use the same encoder.
  auto bytes = nrbf::Write(nrbf::MakeArray(nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Char),
                                           {nrbf::Value::Char(0xD800), nrbf::Value::Char(0x20AC)}));
  ASSERT_TRUE(bytes) << bytes.error;
  auto back = nrbf::Read(*bytes);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(nrbf::ToJson(*back).dump(), "[\"\xEF\xBF\xBD\",\"\xE2\x82\xAC\"]");
  EXPECT_EQ(SaveJson::ToJson(*back).dump(), "[\"\xEF\xBF\xBD\",\"\xE2\x82\xAC\"]") << "one U+FFFD for the lone surrogate";
}

}  // namespace
}  // namespace inward::text
