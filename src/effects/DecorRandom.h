#pragma once
// DecorRandom: the random draws of the screen effects, a stream of their own (seeded from the
// engine's seed), so that decoration never shifts the game's seeded sequence: the same seed builds
// the same boards with or without a background, and replays stay exact.
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace inward {

class DecorRandom : public EngineService {
public:
  explicit DecorRandom(Engine& engine) : source(engine.options.seed ^ 0x9e3779b9u) {}
  // The current engine's stream.
  static RandomSource& Current() { return Engine::Current().Service<DecorRandom>().source; }

  RandomSource source;
};

}  // namespace inward
