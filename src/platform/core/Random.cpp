/*
 * Turns raw 32-bit words from the generator into ranged integers and floats; the static functions
 * all draw from the current engine's one sequence.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace inward {

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, since the difference can exceed int. A span of 6 gives limit 4294967292, so the
  // top four words are drawn again.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection keeps the draw exactly uniform.
  const std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t v;
  do {
    v = engine();
  } while (v >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(v % span));
}

float RandomSource::Range(float min, float max) {
  // Negated so that a NaN bound also returns min; no word is drawn then.
  if (!(max > min)) return min;
  const double u = static_cast<double>(engine()) / 4294967295.0;  // [0, 1], both ends reachable
  const float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
  return v > max ? max : (v < min ? min : v);
}

int Random::Range(int min, int maxExclusive) { return Engine::Current().random.Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Engine::Current().random.Range(min, max); }
float Random::Value() { return Engine::Current().random.Value(); }
void Random::InitState(std::uint32_t seed) { Engine::Current().random.Seed(seed); }

}  // namespace inward
