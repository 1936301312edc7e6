/*
 * Scaling each frame's push by deltaTime keeps the pace independent of frame rate.
 */
#include "shooting/Movement_Trash.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace inward {

void Movement_Trash::Update() { transform->Translate(Vector3{0, 0, 1} * (speed * Engine::Current().time.deltaTime)); }

}  // namespace inward
