#pragma once
// Sprite: what a SpriteRenderer or an interface image draws. Either a procedural shape, drawn as
// triangles in the renderer's colour, or (shape Texture) an image file of the assets folder, or a
// region of one (an atlas). A default Sprite is empty and draws nothing.
//
// Shapes fill the unit square of the sprite (scaled by the renderer's size or the image's rect):
//   Square, RoundedRectangle   the whole square (corners rounded by cornerRadius x the shorter side)
//   Circle, Ring               the inscribed circle; a ring keeps `thickness` x the radius as its band
//   HexagonFlatTop             regular hexagon, corner to corner = the square's width, corners left
//                              and right, flat edges top and bottom (height = width x 0.866)
//   HexagonPointyTop           the same turned by 90 degrees: corners up and down
//   Arrow                      points up (+y): a head over the upper 45 %, a shaft below it
//   HexagonRing                the flat-top hexagon's band, `thickness` x the corner radius wide
//   HexagonOutline             the flat-top hexagon's edges as lines a pixel or two wide (a pixel
//                              per 960 of the picture's height): far cheaper to draw than a band
//   Star                       `points` tips on the inscribed circle, one straight up; the inner
//                              corners at (1 - thickness) x the radius
//   Polygon                    regular polygon of `points` corners, one straight up
#include <string>

#include "platform/math/Math.h"

namespace inward {

enum class SpriteShape { None, Square, Circle, HexagonFlatTop, HexagonPointyTop, Arrow, RoundedRectangle, Ring, Texture, HexagonRing, Star, Polygon, HexagonOutline };

struct Sprite {
  SpriteShape shape = SpriteShape::None;
  std::string texture;       // Texture only: path relative to the assets folder (or absolute), PNG
  Rect region{};             // Texture only: pixels of the image, origin at its lower-left; empty = whole image
  float cornerRadius = 0.2f; // RoundedRectangle: radius as a fraction of the shorter side
  float thickness = 0.25f;   // Ring, HexagonRing: band width as a fraction of the outer radius; Star: tip depth
  int points = 5;            // Star, Polygon: tips or corners (at least 3)

  static Sprite Shape(SpriteShape s) {
    Sprite sp;
    sp.shape = s;
    return sp;
  }
  static Sprite Hexagon(bool flatTop = true) { return Shape(flatTop ? SpriteShape::HexagonFlatTop : SpriteShape::HexagonPointyTop); }
  static Sprite FromTexture(std::string path, Rect region = {}) {
    Sprite sp;
    sp.shape = SpriteShape::Texture;
    sp.texture = std::move(path);
    sp.region = region;
    return sp;
  }
  bool IsEmpty() const { return shape == SpriteShape::None || (shape == SpriteShape::Texture && texture.empty()); }
  bool operator==(const Sprite& o) const {
    return shape == o.shape && texture == o.texture && region.x == o.region.x && region.y == o.region.y &&
           region.width == o.region.width && region.height == o.region.height && cornerRadius == o.cornerRadius &&
           thickness == o.thickness && points == o.points;
  }
};

}  // namespace inward
