#pragma once
// ButtonProgram: a button with the transforms it drives. A record kept with the toolkit; nothing
// uses it yet.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

namespace inward {

struct ButtonProgram {
  std::vector<Transform*> targets;
  Ref<Button> button;
};

}  // namespace inward
