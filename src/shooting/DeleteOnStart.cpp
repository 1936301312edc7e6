/*
 * Requests destruction in Awake, so it does not wait for Start.
 */
#include "shooting/DeleteOnStart.h"

#include "platform/core/Engine.h"

namespace inward {

void DeleteOnStart::Awake() { Engine::Current().Destroy(gameObject); }

}  // namespace inward
