/*
 * Links a cell to neighbours nearer the centre and passes its brick along those links. GetNeighbor
 * writes raw entries and leaves size alone, so CompactNeighbors has to run before GridHexChange,
 * which stops at size.
 */
#include "field/CloseItemChanger.h"

#include <algorithm>

#include "field/GridObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace inward {

void CloseItemChanger::Awake() {
  if (!gridParent) gridParent = GetComponent<GridObject>();
  CompactNeighbors();
}

void CloseItemChanger::GetNeighbor(Vector3 target) {
  gameObject->SetActive(true);
  const Vector3 p = transform->Position();
  const Vector2 d = Vector2{p.x - target.x, p.y - target.y}.Normalized();
  gridNeighbors.assign(3, nullptr);
  // On the target itself there is no inward direction: every cast would be a point inside this very
  // cell, and a link to itself means nothing.
  if (d.SqrMagnitude() == 0) return;
  const Vector2 at = p.XY();
  // For a cell at (1, 0) and a target at the origin, d is (1, 0), so the three casts start at
  // (0.65, 0), (0.65, -0.175) and (0.65, 0.175).
  const Vector2 inner = at - d * 0.35f;
  const Vector2 clockwise{d.y, -d.x};
  const Vector2 counter{-d.y, d.x};
  const RaycastHit2D hits[3] = {
      Physics2D::Linecast(inner, at - d * 0.375f),
      Physics2D::Linecast(inner + clockwise * 0.175f, inner + clockwise * 0.18f),
      Physics2D::Linecast(inner + counter * 0.175f, inner + counter * 0.18f),
  };
  for (int i = 0; i < 3; ++i) {
    if (hits[i]) gridNeighbors[i] = hits[i].collider->GetComponent<GridObject>();
  }
}

void CloseItemChanger::CompactNeighbors() {
  std::vector<Ref<GridObject>> list;
  for (std::size_t i = 0; i < gridNeighbors.size() && i < 3; ++i) {
    GridObject* g = gridNeighbors[i].Get();
    if (g && std::find(list.begin(), list.end(), g) == list.end()) list.push_back(g);
  }
  gridNeighbors = std::move(list);
  size = static_cast<int>(gridNeighbors.size());
}

void CloseItemChanger::GridHexChange() {
  if (size == 0) return;
  for (int i = 0; i < size && i < static_cast<int>(gridNeighbors.size()); ++i) {
    GridObject* to = gridNeighbors[i].Get();
    // List order is the priority: the inward link, when present, wins over the sides, and the
    // return limits the brick to one move per call.
    if (to && !to->hasSomething) {
      to->BrickAdapt(gridParent.Get());
      return;
    }
  }
}

}  // namespace inward
