#pragma once
// ParticleRanGen: every time it is enabled, gives its object's particle system a material drawn
// uniformly from `mats` (the same effect in varied colours). An empty list changes nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

namespace inward {

class ParticleRanGen : public Component {
public:
  std::vector<ParticleMaterial> mats;

protected:
  void Awake() override;
  void OnEnable() override;

private:
  ParticleSystem* system = nullptr;
};

}  // namespace inward
