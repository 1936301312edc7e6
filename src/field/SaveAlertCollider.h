#pragma once
// SaveAlertCollider: a one-shot contact zone. The first physics step a cell holding something touches
// it, the cell becomes a danger cell, `colorControl` runs with colour set 1 (the scene's background
// colour controller switches its palette there) and the zone deactivates itself. Only cells may touch it.
#include <functional>

#include "platform/core/Component.h"

namespace inward {

class SaveAlertCollider : public Component {
public:
  std::function<void(int colorSet)> colorControl;  // may be empty: the zone then only marks the cell

  void OnTriggerStay2D(Collider2D& other) override;
  void OnCollisionStay2D(Collider2D& other) override { OnTriggerStay2D(other); }
};

}  // namespace inward
