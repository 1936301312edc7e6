#pragma once
// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty). The renderer and the interface layout
// chain these from an object's local space to window pixels.
#include <cmath>

#include "platform/math/Math.h"

namespace inward {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1;  // linear part, columns (a, b) and (c, d)
  float tx = 0, ty = 0;

  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this after o: (this * o).Apply(p) == this->Apply(o.Apply(p)).
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // The inverse map; a singular map gives the zero map (everything onto its translation's undo).
  Affine2D Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Length of the images of the local x and y unit vectors.
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  // No rotation or shear, and no mirroring.
  bool IsAxisAlignedUpright() const { return std::fabs(b) < 1e-4f && std::fabs(c) < 1e-4f && a > 0 && d > 0; }

  static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotation(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace inward
