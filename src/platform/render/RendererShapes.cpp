#include "platform/render/RendererShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace inward {
namespace {

// Unit circle points for `segments`, cached: trig per vertex is most of a circle's cost.
const std::vector<Vector2>& CirclePoints(int segments) {
  static std::map<int, std::vector<Vector2>> cache;
  auto it = cache.find(segments);
  if (it != cache.end()) return it->second;
  std::vector<Vector2> pts(segments);
  for (int i = 0; i < segments; ++i) {
    const float t = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    pts[i] = {std::cos(t), std::sin(t)};
  }
  return cache.emplace(segments, std::move(pts)).first->second;
}

void Fan(const Vector2* poly, int n, std::vector<Vector2>& out) {
  for (int i = 1; i + 1 < n; ++i) {
    out.push_back(poly[0]);
    out.push_back(poly[i]);
    out.push_back(poly[i + 1]);
  }
}

void Quad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, std::vector<Vector2>& out) {
  const Vector2 q[4] = {p0, p1, p2, p3};
  Fan(q, 4, out);
}

void Ellipse(Vector2 radius, int segments, std::vector<Vector2>& out) {
  const auto& pts = CirclePoints(segments);
  for (int i = 0; i < segments; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % segments];
    out.push_back({0, 0});
    out.push_back({a.x * radius.x, a.y * radius.y});
    out.push_back({b.x * radius.x, b.y * radius.y});
  }
}

void Hexagon(bool flatTop, std::vector<Vector2>& out) {
  std::array<Vector2, 6> p;
  for (int i = 0; i < 6; ++i) {
    const float deg = (flatTop ? 0.f : 30.f) + 60.f * static_cast<float>(i);
    const float r = deg * Mathf::Deg2Rad;
    p[i] = {0.5f * std::cos(r), 0.5f * std::sin(r)};
  }
  // Four triangles cover a convex hexagon; a fan from a corner.
  Fan(p.data(), 6, out);
}

void RoundedRectangle(float cornerRadius, Vector2 extent, int segmentsPerCorner, std::vector<Vector2>& out) {
  // Radius in pixels from the shorter side, then back to unit-square fractions on each axis,
  // so corners stay circular on a stretched square.
  const float shorter = std::max(1e-6f, std::min(std::fabs(extent.x), std::fabs(extent.y)));
  const float rPixels = std::clamp(cornerRadius, 0.f, 0.5f) * shorter;
  const float rx = std::fabs(extent.x) > 1e-6f ? rPixels / std::fabs(extent.x) : 0.f;
  const float ry = std::fabs(extent.y) > 1e-6f ? rPixels / std::fabs(extent.y) : 0.f;
  const Vector2 centres[4] = {{0.5f - rx, 0.5f - ry}, {-0.5f + rx, 0.5f - ry}, {-0.5f + rx, -0.5f + ry}, {0.5f - rx, -0.5f + ry}};
  // Three upright rectangles (the middle column, the two side strips) and a fan at each corner from
  // the corner's own centre: the software rasteriser walks every triangle's bounding box, so big
  // slivers fanned from the shape's centre cost many times the shape's area; these cost about twice.
  const auto rect = [&out](float x0, float y0, float x1, float y1) {
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
  };
  rect(-0.5f + rx, -0.5f, 0.5f - rx, 0.5f);
  rect(-0.5f, -0.5f + ry, -0.5f + rx, 0.5f - ry);
  rect(0.5f - rx, -0.5f + ry, 0.5f, 0.5f - ry);
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s < segmentsPerCorner; ++s) {
      const float t0 = (90.f * corner + 90.f * static_cast<float>(s) / static_cast<float>(segmentsPerCorner)) * Mathf::Deg2Rad;
      const float t1 = (90.f * corner + 90.f * static_cast<float>(s + 1) / static_cast<float>(segmentsPerCorner)) * Mathf::Deg2Rad;
      out.push_back(centres[corner]);
      out.push_back({centres[corner].x + rx * std::cos(t0), centres[corner].y + ry * std::sin(t0)});
      out.push_back({centres[corner].x + rx * std::cos(t1), centres[corner].y + ry * std::sin(t1)});
    }
  }
}

void Ring(float thickness, int segments, std::vector<Vector2>& out) {
  const float outer = 0.5f, inner = 0.5f * (1.f - std::clamp(thickness, 0.f, 1.f));
  const auto& pts = CirclePoints(segments);
  for (int i = 0; i < segments; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % segments];
    Quad(a * inner, a * outer, b * outer, b * inner, out);
  }
}

void HexagonRing(float thickness, std::vector<Vector2>& out) {
  const float outer = 0.5f, inner = 0.5f * (1.f - std::clamp(thickness, 0.f, 1.f));
  for (int i = 0; i < 6; ++i) {
    const float a = 60.f * static_cast<float>(i) * Mathf::Deg2Rad, b = 60.f * static_cast<float>(i + 1) * Mathf::Deg2Rad;
    const Vector2 da{std::cos(a), std::sin(a)}, db{std::cos(b), std::sin(b)};
    Quad(da * inner, da * outer, db * outer, db * inner, out);
  }
}

// Tips and inner corners alternate around the centre, the first tip straight up; fanned from the
// centre, so a concave star is still covered exactly.
void Star(int points, float depth, std::vector<Vector2>& out) {
  const int n = std::max(3, points);
  const float inner = 0.5f * (1.f - std::clamp(depth, 0.f, 1.f));
  for (int i = 0; i < 2 * n; ++i) {
    const float a = (90.f + 180.f * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
    const float b = (90.f + 180.f * static_cast<float>(i + 1) / static_cast<float>(n)) * Mathf::Deg2Rad;
    const float ra = i % 2 == 0 ? 0.5f : inner, rb = i % 2 == 0 ? inner : 0.5f;
    out.push_back({0, 0});
    out.push_back({ra * std::cos(a), ra * std::sin(a)});
    out.push_back({rb * std::cos(b), rb * std::sin(b)});
  }
}

void Polygon(int corners, std::vector<Vector2>& out) {
  const int n = std::max(3, corners);
  for (int i = 0; i < n; ++i) {
    const float a = (90.f + 360.f * static_cast<float>(i) / static_cast<float>(n)) * Mathf::Deg2Rad;
    const float b = (90.f + 360.f * static_cast<float>(i + 1) / static_cast<float>(n)) * Mathf::Deg2Rad;
    out.push_back({0, 0});
    out.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    out.push_back({0.5f * std::cos(b), 0.5f * std::sin(b)});
  }
}

void Arrow(std::vector<Vector2>& out) {
  const float headBase = 0.05f;  // the head spans y 0.05..0.5, the shaft -0.5..0.05
  out.insert(out.end(), {{-0.5f, headBase}, {0.5f, headBase}, {0.f, 0.5f}});
  Quad({-0.15f, -0.5f}, {0.15f, -0.5f}, {0.15f, headBase}, {-0.15f, headBase}, out);
}

// Sutherland-Hodgman against one half-plane; a triangle gives at most four points.
int ClipTriangle(const Vector2* tri, Vector2 n, float offset, Vector2* outPoly) {
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    const Vector2 p = tri[i], q = tri[(i + 1) % 3];
    const float dp = Vector2::Dot(n, p) - offset, dq = Vector2::Dot(n, q) - offset;
    const bool pin = dp <= 0, qin = dq <= 0;
    if (pin) outPoly[count++] = p;
    if (pin != qin) {
      // Interpolate from the same end whichever way the edge is walked: the neighbouring triangle
      // then gets the bit-identical point and no crack opens between them.
      const bool fromP = p.x < q.x || (p.x == q.x && p.y < q.y);
      const Vector2 a = fromP ? p : q, b = fromP ? q : p;
      const float da = fromP ? dp : dq, db = fromP ? dq : dp;
      outPoly[count++] = a + (b - a) * (da / (da - db));
    }
  }
  return count;
}

// Sutherland-Hodgman of a convex polygon against one side of the line Dot(n, p) = value; keepBelow
// keeps Dot(n, p) <= value. Cut points interpolate from the end with the lower projection, so the
// pieces on both sides get the same point.
int ClipLine(const Vector2* in, int n, Vector2 normal, float value, bool keepBelow, Vector2* out) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const Vector2 p = in[i], q = in[(i + 1) % n];
    const float dp = Vector2::Dot(normal, p), dq = Vector2::Dot(normal, q);
    const bool pin = keepBelow ? dp <= value : dp >= value;
    const bool qin = keepBelow ? dq <= value : dq >= value;
    if (pin) out[count++] = p;
    if (pin != qin) {
      const bool fromP = dp < dq;
      const Vector2 a = fromP ? p : q, b = fromP ? q : p;
      const float da = fromP ? dp : dq, db = fromP ? dq : dp;
      out[count++] = a + (b - a) * ((value - da) / (db - da));
    }
  }
  return count;
}

}  // namespace

void RendererShapes::SplitAlong(const std::vector<Vector2>& tris, Vector2 normal, int slices, std::vector<Vector2>& out) {
  slices = std::max(1, slices);
  const float k = static_cast<float>(slices);
  Vector2 tmp[8], piece[8];
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector2* t = &tris[i];
    const float d0 = Vector2::Dot(normal, t[0]), d1 = Vector2::Dot(normal, t[1]), d2 = Vector2::Dot(normal, t[2]);
    const int s0 = static_cast<int>(std::floor(std::min({d0, d1, d2}) * k));
    const int s1 = static_cast<int>(std::floor(std::max({d0, d1, d2}) * k));
    if (s0 == s1 || s1 - s0 > 4096) {  // inside one slice (or absurdly thin slices: left whole)
      out.insert(out.end(), t, t + 3);
      continue;
    }
    for (int s = s0; s <= s1; ++s) {
      int n = 3;
      const Vector2* src = t;
      if (s > s0) {
        n = ClipLine(src, n, normal, static_cast<float>(s) / k, false, tmp);
        src = tmp;
      }
      if (s < s1) n = ClipLine(src, n, normal, static_cast<float>(s + 1) / k, true, piece);
      else std::copy(src, src + n, piece);
      if (n >= 3) Fan(piece, n, out);
    }
  }
}

int RendererShapes::CircleSegments(float radiusPixels) {
  // About one segment per 4 pixels of circumference.
  const int n = static_cast<int>(std::ceil(2.f * Mathf::PI * std::max(0.f, radiusPixels) / 4.f));
  return (std::clamp(n, 12, 128) + 3) / 4 * 4;
}

void RendererShapes::Build(const Sprite& sprite, Vector2 pixelExtent, std::vector<Vector2>& out) {
  const float radius = 0.5f * std::max(std::fabs(pixelExtent.x), std::fabs(pixelExtent.y));
  switch (sprite.shape) {
    case SpriteShape::None: return;
    case SpriteShape::Square:
    case SpriteShape::Texture: Quad({-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, out); return;
    case SpriteShape::Circle: Ellipse({0.5f, 0.5f}, CircleSegments(radius), out); return;
    case SpriteShape::Ring: Ring(sprite.thickness, CircleSegments(radius), out); return;
    case SpriteShape::HexagonFlatTop: Hexagon(true, out); return;
    case SpriteShape::HexagonPointyTop: Hexagon(false, out); return;
    case SpriteShape::Arrow: Arrow(out); return;
    case SpriteShape::HexagonRing: HexagonRing(sprite.thickness, out); return;
    case SpriteShape::HexagonOutline: return;  // lines, not triangles: the sprite renderer draws them
    case SpriteShape::Star: Star(sprite.points, sprite.thickness, out); return;
    case SpriteShape::Polygon: Polygon(sprite.points, out); return;
    case SpriteShape::RoundedRectangle: {
      const float rPixels = sprite.cornerRadius * std::min(std::fabs(pixelExtent.x), std::fabs(pixelExtent.y));
      RoundedRectangle(sprite.cornerRadius, pixelExtent, std::max(2, CircleSegments(rPixels) / 4), out);
      return;
    }
  }
}

void RendererShapes::ClipHalfPlane(std::vector<Vector2>& triangles, Vector2 normal, float offset) {
  std::vector<Vector2> kept;
  kept.reserve(triangles.size());
  Vector2 poly[4];
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int n = ClipTriangle(&triangles[i], normal, offset, poly);
    if (n >= 3) Fan(poly, n, kept);
  }
  triangles.swap(kept);
}

void RendererShapes::ClipWedge(std::vector<Vector2>& triangles, float startDegrees, float sweepDegrees) {
  if (std::fabs(sweepDegrees) >= 360.f) return;
  if (sweepDegrees == 0 || !std::isfinite(sweepDegrees)) {
    triangles.clear();
    return;
  }
  // A wedge wider than 180 degrees is not convex: cut it into pieces of at most 90 degrees,
  // clip a copy of the mesh to each piece and keep the union.
  float from = sweepDegrees > 0 ? startDegrees : startDegrees + sweepDegrees;
  const float total = std::fabs(sweepDegrees);
  const int pieces = static_cast<int>(std::ceil(total / 90.f));
  std::vector<Vector2> result;
  for (int i = 0; i < pieces; ++i) {
    const float a0 = from + total * static_cast<float>(i) / static_cast<float>(pieces);
    const float a1 = from + total * static_cast<float>(i + 1) / static_cast<float>(pieces);
    const Vector2 d0{std::cos(a0 * Mathf::Deg2Rad), std::sin(a0 * Mathf::Deg2Rad)};
    const Vector2 d1{std::cos(a1 * Mathf::Deg2Rad), std::sin(a1 * Mathf::Deg2Rad)};
    std::vector<Vector2> piece = triangles;
    ClipHalfPlane(piece, {d0.y, -d0.x}, 0);  // left of the start ray
    ClipHalfPlane(piece, {-d1.y, d1.x}, 0);  // right of the end ray
    result.insert(result.end(), piece.begin(), piece.end());
  }
  triangles.swap(result);
}

}  // namespace inward
