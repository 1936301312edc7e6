#pragma once
// RadialAnimation: once, from creation, raises the "_Cutoff" of its renderer's material (a
// SpriteRenderer's or a UiImage's on the same object) from 0 to 1 over `timeToComplete` seconds of
// game time.
#include "platform/core/Component.h"

namespace inward {

class RadialAnimation : public Component {
public:
  float timeToComplete = 3;

protected:
  void Start() override;

private:
  Routine Raise();
};

}  // namespace inward
