#pragma once
// RendererDevice: one SDL_Renderer (a window's, or a software renderer over an off-screen
// surface) with what drawing on it needs: batched triangles, the texture cache for sprite images
// and the caches of rendered text and glyphs. Internal to the renderer; components draw through
// RendererPass. Coordinates here are pixels, origin top-left, y down (SDL's).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Affine2D.h"
#include "platform/math/Math.h"

namespace inward {

class Font;
class Material;

class RendererDevice {
public:
  // Draws into `renderer`, which the caller keeps alive longer than this device.
  RendererDevice(SDL_Renderer* renderer, Font& font);
  ~RendererDevice();
  RendererDevice(const RendererDevice&) = delete;
  RendererDevice& operator=(const RendererDevice&) = delete;

  SDL_Renderer* Sdl() const { return renderer; }
  Font& GetFont() { return font; }
  // Output size in pixels, read at BeginFrame.
  int Width() const { return width; }
  int Height() const { return height; }

  void BeginFrame(Color clear, std::uint64_t frameNumber);
  // Flushes the batch and drops cached text not drawn for a while.
  void EndFrame();

  // Triangles (three points each) of a local space that `toPixels` maps to pixels.
  void DrawTriangles(const std::vector<Vector2>& triangles, const Affine2D& toPixels, Color color);

  // A closed line through `points` (local space) `widthPixels` wide (1 or more), drawn as lines.
  void DrawLineLoop(const std::vector<Vector2>& points, const Affine2D& toPixels, Color color, int widthPixels);
  // Triangles of a sprite's unit square filled by `material`'s shader (Material.h), tinted by
  // `tint`. Solid and Cutoff are one colour (Cutoff keeps the sweep of "_Cutoff" from the top,
  // clockwise); Gradient cuts the shape into thin slices across its direction (about 8 pixels)
  // and colours every vertex, so SDL interpolates the bands between them. `triangles` may be cut in place.
  void DrawMaterialTriangles(std::vector<Vector2>& triangles, const Affine2D& toPixels, Color tint,
                             const Material& material);
  // The whole unit square of an upright, axis-aligned sprite or image filled by a Gradient
  // material: drawn as one stretched blit of a small picture of the gradient (a texel every
  // four pixels), which the software renderer fills several times faster than triangles.
  // False (nothing drawn) when the square is turned, sheared or the material is no gradient.
  bool DrawMaterialRect(const Affine2D& toPixels, Color tint, const Material& material);
  // The colour of a Gradient material at `t` (0..1 across the shape along "Angle"), untinted.
  static Color GradientColor(const Material& material, float t);

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // Triangles of a sprite's unit square with a texture: unit (x, y) takes the texel of `region`
  // (image pixels, origin lower-left; empty = whole image) at (x + 0.5, y + 0.5) of it.
  void DrawTexturedTriangles(const std::vector<Vector2>& triangles, const Affine2D& toPixels, Color tint,
                             const Texture& texture, Rect region);
  // The whole of `texture` (w x h texels) over the local box (lower-left origin, y up) that
  // `toPixels` maps; an upright axis-aligned box is one blit, anything else two triangles.
  void DrawImage(SDL_Texture* texture, int w, int h, const Affine2D& toPixels, Rect localBox, Color tint);
  void Flush();

  // The image at `path` (assets-relative unless absolute), loaded once. Null when it cannot be
  // loaded (logged once per path).
  const Texture* LoadTexture(const std::string& path);

  struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float inkCentreRow = 0;  // row of the middle of the ink box (for vertical centring)
    std::uint64_t lastUsed = 0;
  };
  // White text at `pixelSize`, cached by text, size and weight. Null for empty text or failure.
  const TextImage* Text(std::string_view text, int pixelSize, bool bold);
  // One white glyph (line-box high, row 0 at the line top), cached.
  const TextImage* Glyph(char32_t codepoint, int pixelSize, bool bold);

  std::size_t CachedTextCount() const { return texts.size(); }

private:
  void Append(SDL_Texture* texture, bool blend, const SDL_Vertex* v, int count);
  void EvictUnused();
  // Caches `surface` (may be null: a failed render) as this frame's image under `key`, freeing it.
  template <class Map>
  const TextImage* Keep(Map& cache, const typename Map::key_type& key, SDL_Surface* surface, float inkCentreRow);

  SDL_Renderer* renderer;
  Font& font;
  int width = 0, height = 0;
  std::uint64_t frame = 0;

  std::vector<SDL_Vertex> batch;
  std::vector<Vector2> gridScratch;
  struct GradientPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  std::vector<GradientPicture> gradientPictures;  // by size, reused every frame
  std::vector<std::uint32_t> texelScratch;
  SDL_Texture* batchTexture = nullptr;
  bool batchBlend = false;

  std::unordered_map<std::string, Texture> textures;  // null texture: failed, already logged
  std::unordered_map<std::string, TextImage> texts;
  std::unordered_map<std::uint64_t, TextImage> glyphs;
  std::string keyScratch;
};

}  // namespace inward
