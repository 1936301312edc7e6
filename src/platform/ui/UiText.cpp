/*
 * Lays out rich text as positioned glyphs and inline sprites, then measures or draws it. Runs
 * splits the text into styled runs, and Build turns those into items, breaks the items into lines
 * and sums the extents. PreferredSize stops there, at one pixel per canvas unit, while DrawUi
 * builds at the scale on screen and walks the lines with a pen. Lines refer to items and items to
 * runs by index, so the three vectors of a Layout belong together.
 */
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Debug.h"
#include "platform/render/Font.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"
#include "platform/render/RendererShapes.h"

namespace inward {
namespace {

// One laid-out glyph or sprite, in pixel units of the text (y up, baseline-relative).
struct Item {
  char32_t cp = 0;
  int run = 0;
  int px = 0;
  float advance = 0;
  float glyphAdvance = 0;  // the glyph's own advance (monospace centres it in `advance`)
  bool space = false;
  bool newline = false;
};

// The space or '\n' at which a line breaks lies between two ranges and belongs to neither line.
struct Line {
  size_t begin = 0, end = 0;  // items [begin, end)
  float width = 0;
  // descent is zero or negative, measured from the baseline with y up.
  float ascent = 0, descent = 0, skip = 0;
};

struct Layout {
  std::vector<TextRun> runs;
  std::vector<Item> items;
  std::vector<Line> lines;
  float height = 0;
  float width = 0;
};

// Lays out `runs` at `pixelsPerUnit` (font pixels per canvas unit); wraps at `wrapWidth` pixels
// when it is positive.
Layout Build(std::vector<TextRun> runs, Font& font, float pixelsPerUnit, float wrapWidth, float lineSpacing, float baseSize) {
  Layout L;
  L.runs = std::move(runs);
  for (size_t r = 0; r < L.runs.size(); ++r) {
    const TextRun& run = L.runs[r];
    // Fonts are rasterised at whole pixel sizes, at least 1: size 15 at scale 0.5 gives 7.5, which
    // rounds to 8.
    const int px = std::max(1, static_cast<int>(std::lround(run.size * pixelsPerUnit)));
    const float mono = run.monospace * pixelsPerUnit;
    if (run.spriteIndex >= 0) {
      Item it;
      it.run = static_cast<int>(r);
      it.px = px;
      // A sprite advances a tenth more than its em, which leaves a small gap: 22 pixels at size
      // 20.
      it.glyphAdvance = static_cast<float>(px) * 1.1f;
      it.advance = mono > 0 ? mono : it.glyphAdvance;
      L.items.push_back(it);
      continue;
    }
    for (size_t i = 0; i < run.text.size();) {
      Item it;
      it.cp = Font::NextCodepoint(run.text, i);
      it.run = static_cast<int>(r);
      it.px = px;
      // NextCodepoint has already moved `i` on, so skipping here still ends the loop, and "\r\n"
      // counts as one break.
      if (it.cp == '\r') continue;
      it.newline = it.cp == '\n';
      it.space = it.cp == ' ' || it.cp == '\t';
      if (!it.newline) {
        // A tab is measured as a single space; there are no tab stops.
        it.glyphAdvance = static_cast<float>(font.Glyph(it.cp == '\t' ? U' ' : it.cp, px, run.bold).advance);
        it.advance = mono > 0 ? mono : it.glyphAdvance;
      }
      L.items.push_back(it);
    }
  }

  // Greedy line breaking: at '\n'; past the wrap width at the last space of the line, or before
  // the character that overflows when the line has no space.
  size_t lineBegin = 0;
  size_t lastSpace = SIZE_MAX;
  float pen = 0;
  const auto push = [&](size_t begin, size_t end) {
    Line ln;
    ln.begin = begin;
    ln.end = end;
    L.lines.push_back(ln);
  };
  for (size_t k = 0; k < L.items.size(); ++k) {
    const Item& it = L.items[k];
    if (it.newline) {
      push(lineBegin, k);
      lineBegin = k + 1;
      lastSpace = SIZE_MAX;
      pen = 0;
      continue;
    }
    // Spaces never cause a break, they hang past the edge. Half a pixel of slack absorbs rounding:
    // at width 100 with the pen at 95, an advance of 5 stays and 10 wraps. The last test keeps at
    // least one item on a line, so a glyph wider than the rect cannot produce empty lines.
    if (wrapWidth > 0 && !it.space && pen + it.advance > wrapWidth + 0.5f && k > lineBegin) {
      if (lastSpace != SIZE_MAX) {
        push(lineBegin, lastSpace);
        lineBegin = lastSpace + 1;
        pen = 0;
        // The part of the word already passed moves to the new line, so its width is summed again.
        for (size_t j = lineBegin; j < k; ++j) pen += L.items[j].advance;
      } else {
        push(lineBegin, k);
        lineBegin = k;
        pen = 0;
      }
      // The old index now lies before lineBegin; reusing it would give a line that ends before it
      // begins.
      lastSpace = SIZE_MAX;
    }
    if (it.space) lastSpace = k;
    pen += it.advance;
  }
  // Runs even without items, so there is at least one line and front() and back() are valid for
  // empty text.
  push(lineBegin, L.items.size());

  const Font::LineMetrics baseMetrics = font.Line(std::max(1, static_cast<int>(std::lround(baseSize * pixelsPerUnit))));
  for (Line& ln : L.lines) {
    float w = 0, trimmed = 0;
    bool any = false;
    for (size_t k = ln.begin; k < ln.end; ++k) {
      const Item& it = L.items[k];
      const Font::LineMetrics m = font.Line(it.px);
      ln.ascent = std::max(ln.ascent, static_cast<float>(m.ascent));
      ln.descent = std::min(ln.descent, static_cast<float>(m.descent));
      ln.skip = std::max(ln.skip, static_cast<float>(m.lineSkip));
      any = true;
      w += it.advance;
      if (!it.space) trimmed = w;  // trailing spaces do not count for alignment
    }
    // A blank line has no item to take metrics from, so it gets the height of the base font size.
    if (!any) {
      ln.ascent = static_cast<float>(baseMetrics.ascent);
      ln.descent = static_cast<float>(baseMetrics.descent);
      ln.skip = static_cast<float>(baseMetrics.lineSkip);
    }
    ln.width = trimmed;
    L.width = std::max(L.width, trimmed);
  }
  // Height: the first line's ascent, a line skip per further line, the last line's descent.
  L.height = L.lines.front().ascent;
  // With ascent 30, skip 40, descent -8 and spacing 1, two lines are 30 + 40 + 8 = 78 high.
  for (size_t i = 1; i < L.lines.size(); ++i) L.height += L.lines[i].skip * lineSpacing;
  L.height -= L.lines.back().descent;
  return L;
}

std::vector<TextRun> Runs(const UiText& t) {
  return t.richText ? UiRichText::Parse(t.text, t.fontSize, t.bold) : UiRichText::Plain(t.text, t.fontSize, t.bold);
}

// Both shapes go through pass.scratch, so the disc is drawn before the buffer is cleared for the
// ring that lies over it.
void DrawCoin(RendererPass& pass, const Affine2D& unitToPixels, Color tint) {
  pass.scratch.clear();
  const Vector2 extent{unitToPixels.ScaleX(), unitToPixels.ScaleY()};
  RendererShapes::Build(Sprite::Shape(SpriteShape::Circle), extent, pass.scratch);
  pass.device.DrawTriangles(pass.scratch, unitToPixels, Color{1.f, 0.78f, 0.18f, 1.f} * tint);
  pass.scratch.clear();
  Sprite ring = Sprite::Shape(SpriteShape::Ring);
  ring.thickness = 0.18f;
  RendererShapes::Build(ring, extent, pass.scratch);
  pass.device.DrawTriangles(pass.scratch, unitToPixels, Color{0.8f, 0.52f, 0.08f, 1.f} * tint);
}

}  // namespace

// At scale 1 pixels equal canvas units. Glyph sizes are rounded again at the drawing scale, so
// drawn text can differ slightly from this. Empty text still reports the height of one line.
Vector2 UiText::PreferredSize() {
  Font& font = Renderer::Current().GetFont();
  const Layout L = Build(Runs(*this), font, 1.f, 0, lineSpacing, fontSize);
  return {L.width, L.height};
}

void UiText::DrawUi(RendererPass& pass, const UiSpace& space) {
  if (text.empty() || !space.valid) return;
  const Color tint = Tint();
  const Color base = color * tint;
  const float k = space.toScreen.ScaleY();  // pixels per canvas unit, vertically
  // A collapsed space has nothing to show, and 1 / k below would blow up.
  if (k < 1e-6f || space.toScreen.ScaleX() < 1e-6f) return;
  Font& font = pass.device.GetFont();
  const Rect r{space.rect.x * k, space.rect.y * k, space.rect.width * k, space.rect.height * k};
  // A rect of zero width does not wrap, because Build takes 0 as no limit.
  const Layout L = Build(Runs(*this), font, k, enableWordWrapping ? std::fabs(r.width) : 0, lineSpacing, fontSize);
  // From here, local units are text pixels: map them through the rect's space.
  const Affine2D toPixels = RendererPass::ScreenToPixels(pass.height) * space.toScreen * Affine2D::Scale({1.f / k, 1.f / k});

  // Relies on TextAnchor listing three columns per row: LowerCenter is 7, so column 1 and row 2.
  const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
  // Top edge of the text block. In a rect from 0 to 100 with text 40 high it is 100, 70 or 40.
  const float top = row == 0 ? r.y + r.height : (row == 1 ? r.y + 0.5f * r.height + 0.5f * L.height : r.y + L.height);
  float baseline = top - L.lines.front().ascent;
  for (size_t li = 0; li < L.lines.size(); ++li) {
    const Line& ln = L.lines[li];
    if (li > 0) baseline -= ln.skip * lineSpacing;
    float pen = col == 0 ? r.x : (col == 1 ? r.x + 0.5f * (r.width - ln.width) : r.x + r.width - ln.width);
    for (size_t k2 = ln.begin; k2 < ln.end; ++k2) {
      const Item& it = L.items[k2];
      const TextRun& run = L.runs[it.run];
      // A colour tag replaces the text's colour but still multiplies in its alpha, so fading the
      // text fades tagged parts too.
      const Color c = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * color.a} * tint : base;
      // Zero for proportional text; a glyph 12 wide in a monospace advance of 20 moves right by 4.
      const float offset = 0.5f * (it.advance - it.glyphAdvance);
      if (run.spriteIndex >= 0) {
        const float em = static_cast<float>(it.px);
        const Affine2D unit = toPixels * Affine2D::Translation({pen + 0.5f * it.advance, baseline + 0.4f * em}) *
                              Affine2D::Scale({em, em});
        // Only the alpha is passed on, so the coin stays gold in coloured text.
        if (spriteSheet.empty() && run.spriteIndex == 0) {
          DrawCoin(pass, unit, Color{1, 1, 1, c.a});
        } else if (run.spriteIndex < static_cast<int>(spriteSheet.size())) {
          const TextSprite& ts = spriteSheet[run.spriteIndex];
          pass.scratch.clear();
          RendererShapes::Build(ts.sprite, {unit.ScaleX(), unit.ScaleY()}, pass.scratch);
          const Color sc = ts.color * Color{1, 1, 1, c.a} * tint;
          if (ts.sprite.shape == SpriteShape::Texture) {
            if (const auto* tex = pass.device.LoadTexture(ts.sprite.texture)) {
              pass.device.DrawTexturedTriangles(pass.scratch, unit, sc, *tex, ts.sprite.region);
            }
          } else {
            pass.device.DrawTriangles(pass.scratch, unit, sc);
          }
        } else if (!warnedSprite) {
          warnedSprite = true;
          Debug::LogWarning("TEXT (" + gameObject->name + ") HAS NO SPRITE " + std::to_string(run.spriteIndex));
        }
      } else if (!it.space && c.a > 0) {
        if (const RendererDevice::TextImage* g = pass.device.Glyph(it.cp, it.px, run.bold)) {
          const float ascent = static_cast<float>(font.Line(it.px).ascent);
          // The image's top sits at the ascent: with ascent 30 and height 38 the box starts 8
          // below the baseline.
          const Rect box{pen + offset, baseline + ascent - static_cast<float>(g->height), static_cast<float>(g->width),
                         static_cast<float>(g->height)};
          pass.device.DrawImage(g->texture, g->width, g->height, toPixels, box, c);
        }
      }
      // Advances even when nothing was drawn, so a missing sprite or texture leaves its gap and
      // the line keeps its measured width.
      pen += it.advance;
    }
  }
}

}  // namespace inward
