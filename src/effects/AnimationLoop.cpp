/*
 * Restarts the referenced animator in any frame that finds it enabled but idle.
 */
#include "effects/AnimationLoop.h"

#include "platform/core/GameObject.h"
#include "toolkit/Anitransform.h"

namespace inward {

void AnimationLoop::Update() {
  AnitransformBase* a = ani.Get();
  if (a && a->IsActiveAndEnabled() && !a->animating) a->PlayAll();
}

}  // namespace inward
