/*
 * Advances the position keyframe walk by each frame's game-time delta.
 */
#include "effects/LeanSpotAnimations.h"

#include "platform/core/GameTime.h"

namespace inward {

void LeanSpotAnimations::Update() { Walk(keyFrames, Time::DeltaTime()); }

}  // namespace inward
