#pragma once
// DestroySelfAfter: at start, destroys its object after `duration` seconds of scaled time.
#include "platform/core/Component.h"

namespace inward {

class DestroySelfAfter : public Component {
public:
  float duration = 1;

protected:
  void Start() override;
};

}  // namespace inward
