#pragma once
// Font: one typeface at any pixel size, through SDL2_ttf. Text is rendered white with its coverage
// in alpha, so a draw tints it with any colour.
//
// A font file that cannot be opened is logged once ("FONT (path) COULD NOT BE LOADED ...") and a
// small built-in bitmap font (digits, capitals, common punctuation; lower case drawn as capitals,
// anything else as a block) stands in, so text stays readable and nothing crashes.
// Metrics are in pixels at the asked size, y up from the baseline.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace inward {

class Font {
public:
  // `path` of a TTF file; opened on first use. Bold text uses `boldPath` when given and readable,
  // else the regular face emboldened.
  explicit Font(std::string path, std::string boldPath = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The bundled faces: assets/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  static std::string DefaultPath();
  static std::string DefaultBoldPath();

  const std::string& Path() const { return path; }
  // True when the file could not be opened and the bitmap font is used.
  bool IsFallback();

  struct LineMetrics {
    int ascent = 0;    // baseline to the top of the line box
    int descent = 0;   // baseline to the bottom (negative)
    int lineSkip = 0;  // baseline to baseline
    int Height() const { return ascent - descent; }
  };
  struct GlyphMetrics {
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;  // ink box
  };
  // Sizes are clamped to 1..512 pixels.
  LineMetrics Line(int pixelSize);
  // Cached; a glyph the face lacks gets the metrics of '?'.
  GlyphMetrics Glyph(char32_t codepoint, int pixelSize, bool bold);
  // Sum of the glyph advances (no kerning), as interface text lays out.
  int TextAdvance(std::string_view utf8, int pixelSize, bool bold);

  // New surfaces (ARGB8888, white, coverage in alpha) the caller frees with SDL_FreeSurface.
  // Height is the line box; row 0 is its top (the baseline is `Line(px).ascent` rows down).
  // Null for empty text or on failure (logged).
  SDL_Surface* RenderGlyph(char32_t codepoint, int pixelSize, bool bold);
  SDL_Surface* RenderText(std::string_view utf8, int pixelSize, bool bold);

  // Next code point of `text` at `index` (advanced past it): the strict decoder of
  // codec/text/Utf8.h, U+FFFD for each ill-formed subpart.
  static char32_t NextCodepoint(std::string_view text, size_t& index);

private:
  bool EnsureLoaded();
  _TTF_Font* Face(int pixelSize, bool bold);

  std::string path;
  std::string boldPath;
  bool boldMissing = false;  // the bold file failed once: emboldened regular from then on
  bool tried = false;
  bool fallback = false;
  bool ttfInitialised = false;
  std::unordered_map<int, _TTF_Font*> faces;                // key: size * 2 + bold
  std::unordered_map<std::uint64_t, GlyphMetrics> glyphs;   // key: codepoint | size << 32 | bold << 48
  std::unordered_map<int, LineMetrics> lines;
};

}  // namespace inward
