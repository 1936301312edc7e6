#pragma once
// ParticlesBackground: background particle bursts. Every `waiting` seconds it plays its current
// choice of systems; a choice holds for `target` (ranMin..ranMax - 1) plays, then a different one
// is drawn. Choice 4 plays systems 0 and 1 together, 5 plays 2 and 3; any other plays that one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace inward {

class ParticleSystem;

class ParticlesBackground : public Component {
public:
  std::vector<Ref<ParticleSystem>> particles;
  float waiting = 10;
  int ranMin = 15, ranMax = 40;
  int actual = 0, target = 0, selected = 0;

  // One play: a new choice when the current one has run out, then the choice played.
  void Step();

protected:
  void Start() override;

private:
  Routine Loop();
  void PlayIndex(int index);
};

}  // namespace inward
