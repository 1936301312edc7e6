#pragma once
// GoToSnap: finds the transform of a list nearest to its object (3D distance; the first of equals).
#include <vector>

#include "platform/core/Component.h"

namespace inward {

class GoToSnap : public Component {
public:
  Transform* snap = nullptr;
  Transform* parent = nullptr;
  bool getNear = false;

  // Null for an empty list; null entries are skipped.
  Transform* GetClosestEnemy(const std::vector<Transform*>& list) const;
};

}  // namespace inward
