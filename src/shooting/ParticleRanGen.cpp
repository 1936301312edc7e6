/*
 * Awake looks up the particle system once; each OnEnable then needs both it and a material to
 * choose from.
 */
#include "shooting/ParticleRanGen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace inward {

void ParticleRanGen::Awake() { system = GetComponent<ParticleSystem>(); }

void ParticleRanGen::OnEnable() {
  if (!system || mats.empty()) return;
  system->material = mats[static_cast<std::size_t>(Random::Range(0, static_cast<int>(mats.size())))];
}

}  // namespace inward
