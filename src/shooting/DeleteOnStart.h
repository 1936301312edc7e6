#pragma once
// DeleteOnStart: destroys its object as soon as it is created (editor-only helpers in a scene).
#include "platform/core/Component.h"

namespace inward {

class DeleteOnStart : public Component {
protected:
  void Awake() override;
};

}  // namespace inward
