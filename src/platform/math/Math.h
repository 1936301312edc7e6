/*
 * Plain values with component-wise arithmetic: operators return new values, and only the compound
 * assignments change their object. Nothing here holds shared state. The Lerp functions of the
 * vectors and of Color take `t` as given, while Mathf::Lerp clamps it to 0..1. Equality on the
 * types is exact; Mathf::Approximately is the tolerant comparison for scalars.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, colours and scalar helpers.
// World units, y up; angles in degrees unless a name says radians.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace inward {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths; compare it with the squared limit. (3, 4)
  // gives 25, to be held against 5 * 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // Unit vector, or zero for a (near) zero vector.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // With y up, positive when `b` lies counter-clockwise from `a`: (1, 0) and (0, 1) give 1, and
  // swapping them gives -1.
  static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // r = d - 2 (d . n) n
  static constexpr Vector2 Reflect(Vector2 d, Vector2 n) { return d - n * (2.f * Dot(d, n)); }
  // `t` outside 0..1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  // `from` moved straight towards `to` by at most `maxDistance`, stopping at `to`.
  static Vector2 MoveTowards(Vector2 from, Vector2 to, float maxDistance) {
    const Vector2 d = to - from;
    const float m = d.Magnitude();
    // From (0, 0) towards (3, 4) by 2, m is 5 and the step is scaled by 0.4, giving (1.2, 1.6).
    // The zero test prevents a division by zero when the points coincide and `maxDistance` is
    // negative.
    return m <= maxDistance || m == 0 ? to : from + d * (maxDistance / m);
  }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 be passed wherever a Vector3 is taken, at z 0; the way back drops z and must be
  // asked for with XY().
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's own vectors
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // Lengths of 1e-5 or less give the zero vector, as in Vector2, so callers must not count on a
    // length of 1.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Four floats in 0..1.
struct Color {
  // A default Color is fully transparent, like Clear(), whereas the constructor with three
  // channels makes an opaque one.
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Arithmetic covers alpha too and does not clamp. Lerp relies on that, as the difference is
  // negative in any channel that falls.
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Channel as a byte, clamped.
  static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
  // All four edges belong to the rectangle, so a point on the border shared by two neighbours is
  // in both. A negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// NaN fails both comparisons and is returned as it came.
inline constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is a millionth of the larger magnitude, but at least 1e-7 so that values near zero
// can still match. Around 1000 it is about 0.001.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
// floor rounds downwards, so negative input wraps as well: Repeat(-1, 3) is -1 + 3 = 2. `length`
// must be above zero, as it is both the divisor and the upper bound of the clamp, which catches
// rounding just outside the range.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.f);
  // Rises to `length` and falls back over a period of twice that: for t 4 and length 3 this is 3 -
  // |4 - 3| = 2.
  return length - std::fabs(t - length);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target here prevents overshoot: from 9 towards 10 by 3 gives 10, not 12. A
  // negative `maxDelta` never passes this test and moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace Mathf

}  // namespace inward
