#pragma once
// AnimationLoop: keeps an animation playing: every frame, when `ani` is not playing, it plays it
// again from the start. Animations here are the toolkit's keyframe animators (Anitransform);
// `animationName` names the clip for the scenes that author it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace inward {

class AnitransformBase;

class AnimationLoop : public Component {
public:
  Ref<AnitransformBase> ani;
  std::string animationName;

protected:
  void Update() override;
};

}  // namespace inward
