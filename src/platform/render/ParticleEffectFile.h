#pragma once
// ParticleEffectFile: particle effects authored as JSON (assets/effects/particles.json).
//
//   { "effects": [ { "name": "BrickBroken", "duration": 0.5, "maxParticles": 64, "sortingOrder": 30,
//                    "emitters": [ { "burstCount": 14, "speed": [1.5, 3.5], "shape": "square",
//                                    "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], ... } ] } ] }
//
// Keys are the field names of ParticleEffect and ParticleEmitter. A range is one number or
// [min, max]; a colour is [r, g, b, a] in 0..1; shapes are "softCircle", "square", "spark".
// `startColorAlt` defaults to `startColor`. Checks, each logged with the place of the fault as
// "PARTICLE EFFECTS: <file>: effects[i].emitters[j].<key>: <why>":
//   - the file: missing, unreadable, larger than 1 MiB, nested deeper than 8, not an object with
//     an "effects" array: no effects at all;
//   - an unknown key (a typo): ignored;
//   - a value of the wrong kind, not finite or out of its bounds: the field keeps its default;
//   - an effect without emitters, or with more than 16: kept, but it shows nothing / the first 16.
// Bounds: counts 0..4096, rate 0..20000 a second, lifetimes 0.001..30 s, duration 0.01..60 s,
// sizes 0..20 units, colour channels 0..1, maxParticles 1..4096.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/ParticleSystem.h"

namespace inward {

class ParticleEffectFile {
public:
  // The effects of the file at `path`, in file order. Empty (logged) when the file is unusable.
  static std::vector<ParticleEffect> Load(const std::string& path);
  // The same from text; `source` names it in the log.
  static std::vector<ParticleEffect> Parse(const std::string& text, const std::string& source);
  // One effect from its JSON object; faults are logged under `where` and leave defaults.
  static ParticleEffect EffectFromJson(const nlohmann::json& j, const std::string& where);

  static constexpr std::size_t maxFileBytes = 1 << 20;
  static constexpr int maxDepth = 8;
  static constexpr std::size_t maxEmitters = 16;
};

}  // namespace inward
