#pragma once
// SaveMeCollider: a one-shot contact zone. Every physics step a cell stays in contact, the cell's
// energy becomes 0 (its number and state are not refreshed); 0.5 s after the first such contact the
// zone deactivates itself (through the timed-callback queue, under the zone's object name).
#include "platform/core/Component.h"

namespace inward {

class SaveMeCollider : public Component {
public:
  void OnTriggerStay2D(Collider2D& other) override;
  void OnCollisionStay2D(Collider2D& other) override { OnTriggerStay2D(other); }

private:
  bool closing = false;
};

}  // namespace inward
