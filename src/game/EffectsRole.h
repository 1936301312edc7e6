#pragma once
// EffectsRole: what the play field asks of the particle player (slot 4, ParticlesPlayer): an effect
// by index played at a place (7 gravity brick, 8 explosive brick).
#include "platform/math/Math.h"

namespace inward {

class EffectsRole {
public:
  virtual void PlayAndPosition(int index, Vector3 position) = 0;

protected:
  ~EffectsRole() = default;
};

}  // namespace inward
