/*
 * Turns shapes, images and text into SDL calls on one renderer, between BeginFrame and EndFrame.
 * Triangles collect in one batch, which Append flushes whenever the texture or blending changes;
 * blits and lines go straight to SDL, so they flush the batch first to keep the drawing order.
 * Gradients become either vertex-coloured slices or a small stretched picture. Images, text and
 * glyphs are made on first use and kept in maps, failures included, and only text and glyphs are
 * evicted, at the end of a frame.
 */
#include "platform/render/RendererDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/io/Debug.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/RendererShapes.h"
#include "platform/io/Settings.h"

namespace inward {
namespace {

// EndFrame starts eviction once either text map holds more than this many entries; at twice this
// number, age no longer protects an entry.
constexpr std::size_t kTextCacheLimit = 2048;
constexpr std::uint64_t kKeepFrames = 120;

SDL_Color ToSdl(Color c) { return {Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)}; }

std::string ResolveAsset(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return AssetsFolder() + "/" + path;
}

// Row of the middle of the ink of `text` in a surface whose row 0 is the line top.
float InkCentreRow(Font& font, std::string_view text, int px, bool bold) {
  // Starting values beyond real glyph extents: if every glyph is blank, `top` stays below `bottom`
  // and half the line height is returned instead.
  int top = -1000000, bottom = 1000000;
  for (size_t i = 0; i < text.size();) {
    const Font::GlyphMetrics g = font.Glyph(Font::NextCodepoint(text, i), px, bold);
    if (g.maxY == g.minY) continue;  // blank
    top = std::max(top, g.maxY);
    bottom = std::min(bottom, g.minY);
  }
  const int ascent = font.Line(px).ascent;
  if (top < bottom) return static_cast<float>(font.Line(px).Height()) * 0.5f;
  return static_cast<float>(ascent) - 0.5f * static_cast<float>(top + bottom);
}

}  // namespace

RendererDevice::RendererDevice(SDL_Renderer* r, Font& f) : renderer(r), font(f) {}

RendererDevice::~RendererDevice() {
  // Failed loads and renders stay in the maps with a null texture, hence the tests here; a
  // gradient picture is stored only once its texture exists. All of this must run while the SDL
  // renderer is still alive.
  for (auto& [k, t] : textures) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (auto& [k, t] : texts) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (auto& [k, t] : glyphs) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (GradientPicture& g : gradientPictures) SDL_DestroyTexture(g.texture);
}

void RendererDevice::BeginFrame(Color clear, std::uint64_t frameNumber) {
  frame = frameNumber;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    Debug::LogError(std::string("RENDERER: OUTPUT SIZE UNKNOWN: ") + SDL_GetError());
    // With a zero size the frame goes on, but DrawMaterialRect finds no visible part and draws
    // nothing.
    width = height = 0;
  }
  // A letterboxed frame draws into a viewport: the pass is the viewport's size.
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  if (viewport.w > 0 && viewport.h > 0) {
    width = std::min(width, viewport.w);
    height = std::min(height, viewport.h);
  }
  // Drops vertices left from a frame that was not ended, so they cannot appear in this one.
  batch.clear();
  batchTexture = nullptr;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  const SDL_Color c = ToSdl(clear);
  // The clear colour's own alpha is ignored: the frame always starts opaque. SDL clears the whole
  // target, outside the viewport too.
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer);
}

void RendererDevice::EndFrame() {
  // Flushing must come before eviction, because the batch holds a raw texture pointer that
  // eviction may destroy.
  Flush();
  if (texts.size() > kTextCacheLimit || glyphs.size() > kTextCacheLimit) EvictUnused();
}

// Sweeps both maps, even if only one is over the limit. At frame 500 `keepFrom` is 380, so an
// image last used in frame 379 goes and one from 380 stays. Pointers returned by Text and Glyph
// may therefore dangle after EndFrame.
void RendererDevice::EvictUnused() {
  const std::uint64_t keepFrom = frame > kKeepFrames ? frame - kKeepFrames : 0;
  const auto sweep = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      // The second test drops entries of any age, in the map's own order, until the size is down
      // to 4096. It is checked again after every erase, so the purge stops there.
      if (it->second.lastUsed < keepFrom || map.size() > kTextCacheLimit * 2) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(texts);
  sweep(glyphs);
}

void RendererDevice::Append(SDL_Texture* texture, bool blend, const SDL_Vertex* v, int count) {
  // An empty batch takes on any texture and blend mode, so the values left by the last flush do
  // not matter.
  if (!batch.empty() && (texture != batchTexture || blend != batchBlend)) Flush();
  batchTexture = texture;
  batchBlend = blend;
  batch.insert(batch.end(), v, v + count);
}

void RendererDevice::Flush() {
  if (batch.empty()) return;
  // Textured batches always blend, whatever `batchBlend` says; the flag matters only for plain
  // shapes.
  if (batchTexture) {
    SDL_SetTextureBlendMode(batchTexture, SDL_BLENDMODE_BLEND);
  } else {
    // Opaque shapes skip blending: the software rasteriser fills them much faster.
    SDL_SetRenderDrawBlendMode(renderer, batchBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  // Without indices SDL reads the vertices in threes, so every Append must bring whole triangles.
  if (SDL_RenderGeometry(renderer, batchTexture, batch.data(), static_cast<int>(batch.size()), nullptr, 0) != 0) {
    // Logged once per process, across all devices, since a failing call would otherwise repeat
    // every frame. The batch is dropped even on failure.
    static bool logged = false;
    if (!logged) Debug::LogError(std::string("RENDERER: GEOMETRY FAILED: ") + SDL_GetError());
    logged = true;
  }
  batch.clear();
}

void RendererDevice::DrawTriangles(const std::vector<Vector2>& tris, const Affine2D& toPixels, Color color) {
  if (tris.empty() || color.a <= 0) return;
  const SDL_Color c = ToSdl(color);
  // 48 is a multiple of three, so a full buffer ends on a whole triangle. The buffer avoids
  // calling Append for each vertex.
  SDL_Vertex v[48];
  int n = 0;
  const bool blend = c.a < 255;
  for (const Vector2& p : tris) {
    const Vector2 q = toPixels.Apply(p);
    v[n++] = SDL_Vertex{{q.x, q.y}, c, {0, 0}};
    if (n == 48) {
      Append(nullptr, blend, v, n);
      n = 0;
    }
  }
  if (n) Append(nullptr, blend, v, n);
}

void RendererDevice::DrawLineLoop(const std::vector<Vector2>& points, const Affine2D& toPixels, Color color,
                                  int widthPixels) {
  if (points.size() < 2 || color.a <= 0) return;
  // Lines bypass the batch; without this flush, shapes queued earlier would be drawn over them.
  Flush();
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  // Room for 16 points plus the first one repeated to close the loop: four points are sent as
  // five.
  SDL_FPoint line[17];
  const std::size_t n = std::min<std::size_t>(points.size(), 16);
  for (int k = 0; k < std::max(1, widthPixels); ++k) {
    // Wider lines are side-by-side copies, a pixel down each.
    for (std::size_t i = 0; i < n; ++i) {
      const Vector2 q = toPixels.Apply(points[i]);
      line[i] = SDL_FPoint{q.x, q.y + static_cast<float>(k)};
    }
    line[n] = line[0];
    SDL_RenderDrawLinesF(renderer, line, static_cast<int>(n + 1));
  }
}

Color RendererDevice::GradientColor(const Material& m, float t) {
  const Color c1 = m.GetColor("Color1"), c2 = m.GetColor("Color2");
  // Each palette is one smooth band Color1 -> Color2 -> Color1 across the shape; its offset moves
  // the band along, and an offset of 1 is the band it started from, so offsets can wrap freely.
  const float scroll = m.GetTextureOffset("_BaseMap").x;
  // With offset and scroll 0, the cosine gives Color1 at t = 0, Color2 at 0.5 and Color1 again at
  // 1.
  const auto band = [&](float offset) {
    const float phase = t + offset + scroll;
    return Color::Lerp(c1, c2, 0.5f - 0.5f * std::cos(2.f * Mathf::PI * phase));
  };
  constexpr float overlay = 0.35f;  // the second palette drawn softly over the first
  // If the first band is at Color1 and the second at Color2, the result is 65% Color1 and 35%
  // Color2.
  return Color::Lerp(band(m.GetFloat("Palette1OffsetX")), band(m.GetFloat("Palette2OffsetX")), overlay);
}

void RendererDevice::DrawMaterialTriangles(std::vector<Vector2>& tris, const Affine2D& toPixels, Color tint,
                                           const Material& m) {
  if (tris.empty() || tint.a <= 0) return;
  switch (m.shader) {
    case MaterialShader::Solid: DrawTriangles(tris, toPixels, m.GetColor("Color1") * tint); return;
    case MaterialShader::Cutoff: {
      const float cutoff = m.GetFloat("_Cutoff", 1.f);
      if (!(cutoff > 0)) return;  // NaN draws nothing too
      // The wedge starts at 90 degrees, the top, and a negative sweep runs clockwise: a cutoff of
      // 0.25 keeps 90 degrees. From 1 upwards the shape is left uncut.
      if (cutoff < 1) RendererShapes::ClipWedge(tris, 90.f, -360.f * cutoff);
      DrawTriangles(tris, toPixels, m.GetColor("Color1") * tint);
      return;
    }
    case MaterialShader::Gradient: break;
  }
  // Gradient: position along the "Angle" direction, measured on screen (pixels of the shape's own
  // axes), so 45 degrees reads as a diagonal on a tall rectangle too.
  const float ex = toPixels.ScaleX(), ey = toPixels.ScaleY();
  float angle = m.GetFloat("Angle");
  if (!std::isfinite(angle)) angle = 0;
  const Vector2 dir{std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad)};
  // The shape's extent in pixels along the direction; the floor prevents a division by zero for a
  // collapsed shape. With ex 100, ey 200 and 45 degrees it is about 212, `normal` is (1/3, 2/3),
  // and the corner (0.5, 0.5) gets t = 1. That length makes 27 slices.
  const float length = std::max(1e-3f, std::fabs(ex * dir.x) + std::fabs(ey * dir.y));
  // t = Dot(normal, p) + 0.5 for a point p of the unit square. Slices about 8 pixels thin (at
  // least 24 across the shape) keep the band's curve smooth between the vertex colours.
  const Vector2 normal{ex * dir.x / length, ey * dir.y / length};
  const int slices = std::clamp(static_cast<int>(std::ceil(length / 8.f)), 24, 256);
  gridScratch.clear();
  RendererShapes::SplitAlong(tris, normal, slices, gridScratch);
  // The colours mix the two ends, so the smaller alpha decides whether any vertex can be
  // translucent.
  const float alpha = tint.a * std::min(m.GetColor("Color1").a, m.GetColor("Color2").a);
  const bool blend = Color::Byte(alpha) < 255;  // an opaque gradient skips the slower blended fill
  SDL_Vertex v[48];
  int n = 0;
  for (const Vector2& p : gridScratch) {
    const float t = Vector2::Dot(normal, p) + 0.5f;
    const SDL_Color c = ToSdl(GradientColor(m, t) * tint);
    const Vector2 q = toPixels.Apply(p);
    v[n++] = SDL_Vertex{{q.x, q.y}, c, {0, 0}};
    if (n == 48) {
      Append(nullptr, blend, v, n);
      n = 0;
    }
  }
  if (n) Append(nullptr, blend, v, n);
}

bool RendererDevice::DrawMaterialRect(const Affine2D& toPixels, Color tint, const Material& m) {
  if (m.shader != MaterialShader::Gradient) return false;
  // Accepts only a transform without turn or shear, with x to the right and y flipped. False means
  // nothing was drawn and DrawMaterialTriangles can take over; true also covers a rectangle that
  // needs no drawing.
  if (!(std::fabs(toPixels.b) < 1e-4f && std::fabs(toPixels.c) < 1e-4f && toPixels.a > 0 && toPixels.d < 0)) return false;
  if (tint.a <= 0) return true;
  const float ex = toPixels.a, ey = -toPixels.d;
  // Only what lies on the picture is computed and drawn: the scaled blit of a rectangle reaching
  // past the picture's edges is not clipped reliably by every renderer, and texels off the
  // picture are wasted work.
  const Vector2 topLeft = toPixels.Apply({-0.5f, 0.5f});
  const float x0 = std::max(topLeft.x, 0.f), x1 = std::min(topLeft.x + ex, static_cast<float>(width));
  const float y0 = std::max(topLeft.y, 0.f), y1 = std::min(topLeft.y + ey, static_cast<float>(height));
  if (!(x1 > x0 && y1 > y0)) return true;
  constexpr int texelPixels = 4;
  // Rounded up so that the picture covers the whole visible part: 540 pixels take 135 texels and
  // 541 take 136.
  const int tw = std::clamp(static_cast<int>(std::ceil((x1 - x0) / texelPixels)), 1, 2048);
  const int th = std::clamp(static_cast<int>(std::ceil((y1 - y0) / texelPixels)), 1, 2048);
  GradientPicture* pic = nullptr;
  // Pictures are matched by size alone, because their texels are rewritten on every call;
  // rectangles of equal size share one.
  for (GradientPicture& g : gradientPictures) {
    if (g.width == tw && g.height == th) pic = &g;
  }
  if (!pic) {
    if (gradientPictures.size() >= 8) {  // sizes come and go (a resized window): keep a few
      SDL_DestroyTexture(gradientPictures.front().texture);
      gradientPictures.erase(gradientPictures.begin());
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    if (!t) return false;  // the triangles draw it instead
    // Nearest texels whatever the scaling hint: the window and the software picture look alike.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    gradientPictures.push_back({t, tw, th});
    // Taken after push_back, which may move the vector's elements. The pointer is good only until
    // the list changes again.
    pic = &gradientPictures.back();
  }
  // The colour depends only on the position along "Angle": a table of it, then a walk of the texels.
  float angle = m.GetFloat("Angle");
  if (!std::isfinite(angle)) angle = 0;
  const Vector2 dir{std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad)};
  const float length = std::max(1e-3f, std::fabs(ex * dir.x) + std::fabs(ey * dir.y));
  constexpr int tableSize = 512;
  std::uint32_t table[tableSize];
  for (int i = 0; i < tableSize; ++i) {
    // Entry i holds the colour at t = i / 511, already tinted, so the texel loop needs no cosine.
    const SDL_Color c = ToSdl(GradientColor(m, static_cast<float>(i) / (tableSize - 1)) * tint);
    table[i] = (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  texelScratch.resize(static_cast<std::size_t>(tw) * th);
  // t at a pixel (px, py): the local point ((px - left) / ex - 0.5, 0.5 - (py - top) / ey) along
  // the direction; linear in the texel's column and row.
  const float du = (x1 - x0) / static_cast<float>(tw) * dir.x / length;
  const float dv = -(y1 - y0) / static_cast<float>(th) * dir.y / length;
  const float u0 = (x0 - topLeft.x) / ex - 0.5f, v0 = 0.5f - (y0 - topLeft.y) / ey;
  // Half a step each way puts t at the centre of the first texel. For an unclipped rectangle 400
  // pixels wide at angle 0, du is 0.01, so t runs from 0.005 to 0.995 over 100 texels.
  const float t00 = 0.5f + (u0 * ex * dir.x + v0 * ey * dir.y) / length + 0.5f * du + 0.5f * dv;
  for (int row = 0; row < th; ++row) {
    float t = t00 + dv * static_cast<float>(row);
    std::uint32_t* out = &texelScratch[static_cast<std::size_t>(row) * tw];
    for (int x = 0; x < tw; ++x, t += du) {
      // Rounds to the nearest entry, so t = 0.5 reads entry 256; the clamp catches float drift
      // past either end.
      out[x] = table[std::clamp(static_cast<int>(t * (tableSize - 1) + 0.5f), 0, tableSize - 1)];
    }
  }
  // The blit goes straight to SDL, so shapes queued before it must be drawn first to stay
  // underneath.
  Flush();
  SDL_UpdateTexture(pic->texture, nullptr, texelScratch.data(), tw * 4);
  const float alpha = tint.a * std::min(m.GetColor("Color1").a, m.GetColor("Color2").a);
  SDL_SetTextureBlendMode(pic->texture, Color::Byte(alpha) < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderCopyF(renderer, pic->texture, nullptr, &dst);
  return true;
}

void RendererDevice::DrawTexturedTriangles(const std::vector<Vector2>& tris, const Affine2D& toPixels, Color tint,
                                           const Texture& tex, Rect region) {
  if (tris.empty() || tint.a <= 0 || !tex.texture || tex.width <= 0 || tex.height <= 0) return;
  if (region.width <= 0 || region.height <= 0) region = {0, 0, static_cast<float>(tex.width), static_cast<float>(tex.height)};
  // Regions count from the image's bottom, texture rows from its top. In an image 100 high, a
  // region at y 10 of height 30 starts at row 60, so its texture coordinates run from 0.6 to 0.9.
  const float topRow = static_cast<float>(tex.height) - (region.y + region.height);
  const SDL_Color c = ToSdl(tint);
  SDL_Vertex v[48];
  int n = 0;
  for (const Vector2& p : tris) {
    const Vector2 q = toPixels.Apply(p);
    const float u = (region.x + (p.x + 0.5f) * region.width) / static_cast<float>(tex.width);
    const float w = (topRow + (0.5f - p.y) * region.height) / static_cast<float>(tex.height);
    v[n++] = SDL_Vertex{{q.x, q.y}, c, {u, w}};
    if (n == 48) {
      Append(tex.texture, true, v, n);
      n = 0;
    }
  }
  if (n) Append(tex.texture, true, v, n);
}

void RendererDevice::DrawImage(SDL_Texture* texture, int w, int h, const Affine2D& toPixels, Rect box, Color tint) {
  if (!texture || tint.a <= 0 || w <= 0 || h <= 0) return;
  const SDL_Color c = ToSdl(tint);
  // toPixels flips y, so an upright box has a > 0 and d < 0.
  if (std::fabs(toPixels.b) < 1e-4f && std::fabs(toPixels.c) < 1e-4f && toPixels.a > 0 && toPixels.d < 0) {
    Flush();
    const Vector2 topLeft = toPixels.Apply({box.x, box.y + box.height});
    const SDL_FRect dst{topLeft.x, topLeft.y, box.width * toPixels.a, -box.height * toPixels.d};
    // The blit has no vertex colours, so the tint is set on the texture itself and reset
    // afterwards, as the cached texture is shared with other draws.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return;
  }
  // A turned or sheared box joins the batch as two triangles. The box's bottom corners take
  // texture coordinate 1, since texture row 0 is the top.
  const Vector2 p00 = toPixels.Apply({box.x, box.y});
  const Vector2 p10 = toPixels.Apply({box.x + box.width, box.y});
  const Vector2 p11 = toPixels.Apply({box.x + box.width, box.y + box.height});
  const Vector2 p01 = toPixels.Apply({box.x, box.y + box.height});
  const SDL_Vertex v[6] = {{{p00.x, p00.y}, c, {0, 1}}, {{p10.x, p10.y}, c, {1, 1}}, {{p11.x, p11.y}, c, {1, 0}},
                           {{p00.x, p00.y}, c, {0, 1}}, {{p11.x, p11.y}, c, {1, 0}}, {{p01.x, p01.y}, c, {0, 0}}};
  Append(texture, true, v, 6);
}

const RendererDevice::Texture* RendererDevice::LoadTexture(const std::string& path) {
  auto it = textures.find(path);
  // A null texture marks an earlier failure, so a bad path is neither read nor logged again. The
  // key is the path as given, before it is resolved.
  if (it != textures.end()) return it->second.texture ? &it->second : nullptr;
  Texture t;
  const std::string full = ResolveAsset(path);
  if (SDL_Surface* s = IMG_Load(full.c_str())) {
    t.texture = SDL_CreateTextureFromSurface(renderer, s);
    t.width = s->w;
    t.height = s->h;
    SDL_FreeSurface(s);
    if (!t.texture) Debug::LogError("TEXTURE (" + full + ") COULD NOT BE MADE: " + SDL_GetError());
  } else {
    Debug::LogError("TEXTURE (" + full + ") COULD NOT BE LOADED: " + IMG_GetError());
  }
  // The returned pointer stays good as the map grows, because unordered_map does not move its
  // elements, and this map is never evicted.
  auto& slot = textures[path] = t;
  return slot.texture ? &slot : nullptr;
}

const RendererDevice::TextImage* RendererDevice::Text(std::string_view text, int px, bool bold) {
  if (text.empty() || px <= 0) return nullptr;
  keyScratch.assign(text);
  // The zero byte separates text from size: without it, "a1" at size 2 and "a" at size 12 would
  // share the key "a12r".
  keyScratch.push_back('\0');
  keyScratch.append(std::to_string(px));
  keyScratch.push_back(bold ? 'b' : 'r');
  auto it = texts.find(keyScratch);
  if (it != texts.end()) {
    it->second.lastUsed = frame;
    return it->second.texture ? &it->second : nullptr;
  }
  SDL_Surface* s = font.RenderText(text, px, bold);
  return Keep(texts, keyScratch, s, s ? InkCentreRow(font, text, px, bold) : 0.f);
}

const RendererDevice::TextImage* RendererDevice::Glyph(char32_t cp, int px, bool bold) {
  if (px <= 0) return nullptr;
  // The code point fills the low 32 bits, the size starts at bit 32 and the weight is bit 48, so
  // sizes must stay below 65536 to keep keys distinct.
  const std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(px) << 32) |
                            (static_cast<std::uint64_t>(bold ? 1 : 0) << 48);
  auto it = glyphs.find(key);
  if (it != glyphs.end()) {
    it->second.lastUsed = frame;
    return it->second.texture ? &it->second : nullptr;
  }
  return Keep(glyphs, key, font.RenderGlyph(cp, px, bold), 0.f);
}

// Shared by Text and Glyph on a cache miss. A null surface or failed texture is stored too, so the
// render is not tried again until the entry is evicted.
template <class Map>
const RendererDevice::TextImage* RendererDevice::Keep(Map& cache, const typename Map::key_type& key, SDL_Surface* surface,
                                                      float inkCentreRow) {
  TextImage img;
  img.lastUsed = frame;
  if (surface) {
    img.texture = SDL_CreateTextureFromSurface(renderer, surface);
    img.width = surface->w;
    img.height = surface->h;
    img.inkCentreRow = inkCentreRow;
    SDL_FreeSurface(surface);
  }
  auto& slot = cache[key] = img;
  return slot.texture ? &slot : nullptr;
}

}  // namespace inward
