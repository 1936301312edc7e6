#pragma once
// The engine's one seedable random source. The same seed gives the same sequence on every
// platform (our own draws over a 32-bit Mersenne Twister, no library distributions).
#include <cstdint>
#include <random>

namespace inward {

class RandomSource {
public:
  explicit RandomSource(std::uint32_t seed = 1) : engine(seed) {}
  void Seed(std::uint32_t seed) { engine.seed(seed); }
  // Uniform integer in [min, maxExclusive); min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends reachable; min when max <= min.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.f, 1.f); }
  std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine()); }

private:
  // std::mt19937's algorithm and sequence on 32-bit words: std::mt19937 keeps its state in
  // uint_fast32_t, 64 bits here, and draws three times slower (the level generator's balance makes
  // about fifteen draws per point of energy).
  std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7, 0x9d2c5680u, 15,
                               0xefc60000u, 18, 1812433253u>
      engine;
};

// Static facade over the current engine's source, as game code draws.
struct Random {
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float Value();
  static void InitState(std::uint32_t seed);
};

}  // namespace inward
