/*
 * Hands the given scene index to the current engine's scene manager.
 */
#include "menus/LoadLevelFast.h"

#include "platform/core/Engine.h"

namespace inward {

void LoadLevelFast::LoadLevelInt(int value) { Engine::Current().scenes.LoadScene(value); }

}  // namespace inward
