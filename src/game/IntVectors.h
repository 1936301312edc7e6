#pragma once
// Integer pairs and triples of the authored tables (maxBricks, the energy tables, the colour-unlock
// progress pair).
namespace inward {

struct Vector2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr bool operator==(const Vector3Int&) const = default;
};

}  // namespace inward
