#pragma once
// Movement_Trash: pushes its object along +z by `speed` world units a second of scaled time.
#include "platform/core/Component.h"

namespace inward {

class Movement_Trash : public Component {
public:
  float speed = 35;

protected:
  void Update() override;
};

}  // namespace inward
