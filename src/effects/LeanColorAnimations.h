#pragma once
// LeanColorAnimations: walks through its colour keyframes, each for its duration, wrapping at the
// end, without colouring anything: scenes author it as a placeholder of a tween.
#include <vector>

#include "effects/LeanKeyWalk.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

struct LeanColorKeyFrame {
  Color color = Color::White();
  float duration = 1;
};

class LeanColorAnimations : public Component, public LeanKeyWalk {
public:
  std::vector<LeanColorKeyFrame> keyFrames;

protected:
  void Update() override;
};

}  // namespace inward
