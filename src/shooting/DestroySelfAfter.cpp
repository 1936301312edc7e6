/*
 * Reads `duration` once, at Start; later changes have no effect.
 */
#include "shooting/DestroySelfAfter.h"

#include "platform/core/Engine.h"

namespace inward {

void DestroySelfAfter::Start() { Engine::Current().Destroy(gameObject, duration); }

}  // namespace inward
