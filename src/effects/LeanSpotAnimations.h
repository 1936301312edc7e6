#pragma once
// LeanSpotAnimations: walks through its position keyframes, each for its duration (game seconds),
// wrapping at the end, without moving anything: scenes author it as a placeholder of a tween.
#include <vector>

#include "effects/LeanKeyWalk.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

struct LeanPositionKeyFrame {
  Vector3 position{};
  float duration = 1;
};

class LeanSpotAnimations : public Component, public LeanKeyWalk {
public:
  std::vector<LeanPositionKeyFrame> keyFrames;

protected:
  void Update() override;
};

}  // namespace inward
