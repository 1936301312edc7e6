/*
 * Advances the colour keyframe walk by each frame's game-time delta.
 */
#include "effects/LeanColorAnimations.h"

#include "platform/core/GameTime.h"

namespace inward {

void LeanColorAnimations::Update() { Walk(keyFrames, Time::DeltaTime()); }

}  // namespace inward
