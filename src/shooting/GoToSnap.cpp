/*
 * Scans a list once for the transform nearest to this object.
 */
#include "shooting/GoToSnap.h"

#include <limits>

#include "platform/core/GameObject.h"

namespace inward {

Transform* GoToSnap::GetClosestEnemy(const std::vector<Transform*>& list) const {
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  const Vector3 here = transform->Position();
  for (Transform* t : list) {
    if (!t) continue;
    const float d = Vector3::Distance(t->Position(), here);
    // Starting from infinity lets the first entry at a finite distance win; the strict comparison
    // keeps the earlier of two equals.
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

}  // namespace inward
