/*
 * Turns text into white surfaces and pixel metrics, through SDL_ttf when the font file opens and
 * through a 3 x 5 cell bitmap font when it does not. The metric and render calls go through Face,
 * which starts the library on first need, opens one face per size and weight, and returns null to
 * send its caller down the bitmap path. Faces, glyph metrics and line metrics are cached under
 * clamped sizes for the life of the object, so a result once given for a size does not change.
 */
#include "platform/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "codec/text/Utf8.h"

namespace inward {
namespace {

// ---------------------------------------------------------------- built-in bitmap font
// 3 x 5 cells, one row per 3 bits (bit 2 = left column), five rows top first.
struct BitmapGlyph {
  char ch;
  std::uint16_t rows[5];
};
// For example, 'L' is 4, 4, 4, 4, 7: the left column lit in four rows, then the whole bottom row.
constexpr BitmapGlyph kBitmapGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {':', {0, 2, 0, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
    {'+', {0, 2, 7, 2, 0}}, {'/', {1, 1, 2, 4, 4}}, {'!', {2, 2, 2, 0, 2}}, {'?', {7, 1, 2, 0, 2}},
    {'%', {5, 1, 2, 4, 5}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'<', {1, 2, 4, 2, 1}},
    {'>', {4, 2, 1, 2, 4}}, {'=', {0, 7, 0, 7, 0}}, {'\'', {2, 2, 0, 0, 0}}, {'"', {5, 5, 0, 0, 0}},
    {'_', {0, 0, 0, 0, 7}}, {'#', {5, 7, 5, 7, 5}}, {'*', {0, 5, 2, 5, 0}}, {' ', {0, 0, 0, 0, 0}},
};
constexpr std::uint16_t kBlock[5] = {7, 7, 7, 7, 7};

const std::uint16_t* BitmapRows(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
  for (const auto& g : kBitmapGlyphs) {
    if (static_cast<char32_t>(static_cast<unsigned char>(g.ch)) == cp) return g.rows;
  }
  return kBlock;
}

// Pixels per cell side: the five rows fill about 70 % of the asked size, rounded, and never less
// than one pixel a cell. At 20 px this is 14 / 5 = 2.8, so 3.
int BitmapScale(int px) { return std::max(1, static_cast<int>(std::lround(px * 0.7 / 5.0))); }

Font::LineMetrics BitmapLine(int px) {
  const int s = BitmapScale(px);
  Font::LineMetrics m;
  // At least six cells, so the five rows of a glyph fit above the baseline with one to spare. At
  // 20 px the scale is 3: ascent max(18, 16) = 18, descent -max(3, 4) = -4 and line skip 18 + 4 +
  // 3 = 25.
  m.ascent = std::max(6 * s, static_cast<int>(std::lround(px * 0.8)));
  m.descent = -std::max(s, static_cast<int>(std::lround(px * 0.2)));
  m.lineSkip = m.ascent - m.descent + s;
  return m;
}

SDL_Surface* NewWhiteSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Debug::LogError(std::string("FONT: SURFACE COULD NOT BE MADE: ") + SDL_GetError());
    return nullptr;
  }
  // Transparent but still white, so pixels without coverage bring in no dark colour where a draw
  // filters across a glyph's edge.
  SDL_FillRect(s, nullptr, 0x00FFFFFFu);
  return s;
}

// Draws one bitmap glyph with its cell's left edge at `x` and the line box top at row 0.
void DrawBitmapGlyph(SDL_Surface* s, char32_t cp, int x, int px) {
  const int scale = BitmapScale(px);
  const Font::LineMetrics m = BitmapLine(px);
  // The baseline is m.ascent rows down and the glyph stands on it, so its top row is five cells
  // higher.
  const int top = m.ascent - 5 * scale;
  const std::uint16_t* rows = BitmapRows(cp);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 3; ++c) {
      // 4 >> c gives 4, 2, 1 for the left, middle and right columns.
      if (!(rows[r] & (4 >> c))) continue;
      SDL_Rect cell{x + c * scale, top + r * scale, scale, scale};
      SDL_FillRect(s, &cell, 0xFFFFFFFFu);
    }
  }
}

int ClampSize(int px) { return std::clamp(px, 1, 512); }

}  // namespace

Font::Font(std::string p, std::string b) : path(std::move(p)), boldPath(std::move(b)) {}

Font::~Font() {
  for (auto& [key, face] : faces) {
    if (face) TTF_CloseFont(face);
  }
  faces.clear();
  // Comes after the faces are closed, because they need the library running, and only balances a
  // TTF_Init that succeeded.
  if (ttfInitialised) TTF_Quit();
}

std::string Font::DefaultPath() { return AssetsFolder() + "/fonts/DejaVuSans.ttf"; }
std::string Font::DefaultBoldPath() { return AssetsFolder() + "/fonts/DejaVuSans-Bold.ttf"; }

bool Font::IsFallback() {
  EnsureLoaded();
  return fallback;
}

bool Font::EnsureLoaded() {
  // The file is tried once; whatever came of it holds for the rest of the object's life.
  if (tried) return !fallback;
  tried = true;
  if (TTF_Init() != 0) {
    Debug::LogError(std::string("FONT: SDL_ttf COULD NOT START: ") + TTF_GetError() + "; USING THE BUILT-IN BITMAP FONT");
    fallback = true;
    return false;
  }
  ttfInitialised = true;
  // One probe at a common size tells a missing or broken file before any text is drawn.
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
  if (!probe) {
    Debug::LogError("FONT (" + path + ") COULD NOT BE LOADED: " + TTF_GetError() + "; USING THE BUILT-IN BITMAP FONT");
    fallback = true;
    return false;
  }
  // The probe is kept as the regular 16 px face, under the key Face would compute for it, and is
  // closed with the others.
  faces[16 * 2] = probe;
  return true;
}

_TTF_Font* Font::Face(int px, bool bold) {
  if (!EnsureLoaded()) return nullptr;
  px = ClampSize(px);
  // Size 16 gives 32 for regular and 33 for bold, so the two weights never share an entry.
  const int key = px * 2 + (bold ? 1 : 0);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  TTF_Font* f = nullptr;
  if (bold && !boldPath.empty() && !boldMissing) {
    f = TTF_OpenFont(boldPath.c_str(), px);
    if (!f) {
      Debug::LogWarning("FONT (" + boldPath + ") COULD NOT BE LOADED: " + TTF_GetError() + "; BOLD TEXT IS EMBOLDENED REGULAR");
      boldMissing = true;
    }
  }
  if (!f) {
    f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
      Debug::LogError("FONT (" + path + ") COULD NOT BE OPENED AT " + std::to_string(px) + " PX: " + TTF_GetError());
    } else if (bold) {
      TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
  }
  // A failed open is stored as null too: the error is logged once for this size and weight, and
  // later calls go straight to the bitmap path.
  faces.emplace(key, f);
  return f;
}

Font::LineMetrics Font::Line(int px) {
  px = ClampSize(px);
  auto it = lines.find(px);
  if (it != lines.end()) return it->second;
  LineMetrics m;
  // Only the regular face is asked, so bold text shares its line box.
  if (TTF_Font* f = Face(px, false)) {
    m.ascent = TTF_FontAscent(f);
    m.descent = TTF_FontDescent(f);
    m.lineSkip = TTF_FontLineSkip(f);
  } else {
    m = BitmapLine(px);
  }
  lines.emplace(px, m);
  return m;
}

Font::GlyphMetrics Font::Glyph(char32_t cp, int px, bool bold) {
  px = ClampSize(px);
  // The clamped size is at most 512 and so stays within bits 32 to 47, clear of the code point
  // below and the bold flag above.
  const std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(px) << 32) |
                            (static_cast<std::uint64_t>(bold ? 1 : 0) << 48);
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return it->second;
  GlyphMetrics g;
  if (TTF_Font* f = Face(px, bold)) {
    if (!TTF_GlyphIsProvided32(f, cp) || TTF_GlyphMetrics32(f, cp, &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) != 0) {
      TTF_GlyphMetrics32(f, '?', &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance);
    }
  } else {
    const int s = BitmapScale(px);
    // Three cells of ink and one of gap, the same for every character: 12 pixels at 20 px. Bold
    // makes no difference here.
    g.advance = 4 * s;
    g.minX = 0;
    g.maxX = 3 * s;
    g.minY = 0;
    g.maxY = cp == ' ' ? 0 : 5 * s;
  }
  glyphs.emplace(key, g);
  return g;
}

int Font::TextAdvance(std::string_view utf8, int px, bool bold) {
  int w = 0;
  // No step in the loop header: NextCodepoint moves i past the bytes it decoded.
  for (size_t i = 0; i < utf8.size();) w += Glyph(NextCodepoint(utf8, i), px, bold).advance;
  return w;
}

SDL_Surface* Font::RenderGlyph(char32_t cp, int px, bool bold) {
  px = ClampSize(px);
  if (TTF_Font* f = Face(px, bold)) {
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, TTF_GlyphIsProvided32(f, cp) ? cp : U'?', SDL_Color{255, 255, 255, 255});
    if (!s) Debug::LogError(std::string("FONT: GLYPH COULD NOT BE RENDERED: ") + TTF_GetError());
    return s;
  }
  const LineMetrics m = BitmapLine(px);
  SDL_Surface* s = NewWhiteSurface(Glyph(cp, px, bold).advance, m.Height());
  if (s) DrawBitmapGlyph(s, cp, 0, px);
  return s;
}

SDL_Surface* Font::RenderText(std::string_view utf8, int px, bool bold) {
  if (utf8.empty()) return nullptr;
  px = ClampSize(px);
  if (TTF_Font* f = Face(px, bold)) {
    // Repaired first, so SDL_ttf draws U+FFFD for ill-formed bytes exactly where the stand-in does.
    const std::string repaired = text::SanitizeUtf8(utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, repaired.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) Debug::LogError(std::string("FONT: TEXT COULD NOT BE RENDERED: ") + TTF_GetError());
    return s;
  }
  const LineMetrics m = BitmapLine(px);
  SDL_Surface* s = NewWhiteSurface(TextAdvance(utf8, px, bold), m.Height());
  if (!s) return nullptr;
  int x = 0;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodepoint(utf8, i);
    DrawBitmapGlyph(s, cp, x, px);
    // These are the same advances TextAdvance summed for the surface width, so the last glyph ends
    // inside the surface.
    x += Glyph(cp, px, bold).advance;
  }
  return s;
}

char32_t Font::NextCodepoint(std::string_view s, size_t& i) { return text::NextCodePoint(s, i); }

}  // namespace inward
