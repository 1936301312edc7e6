#pragma once
// CloseItemChanger: a cell's inward links and the inward move of its brick.
//
// `gridNeighbors` holds up to three cells in a fixed order: the inward one, the one to the clockwise
// side, the one to the counter-clockwise side. GetNeighbor fills the three raw entries with line casts
// toward a target (the board centre); CompactNeighbors drops empty entries and repeats and sets
// `size`. The authored board stores the raw entries and compacts them when the board is built.
// Links are Refs: a cell destroyed since (one cell, or the board's Clean) reads as an empty entry.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class GridObject;

class CloseItemChanger : public Component {
public:
  Ref<GridObject> gridParent;
  std::vector<Ref<GridObject>> gridNeighbors{nullptr, nullptr, nullptr};
  int size = 0;

  // Replaces gridNeighbors with the three cells the casts from this cell toward `target` meet (an
  // entry is null when its cast meets nothing or an object without a cell). A cell standing on the
  // target has no inward direction and gets three empty entries. Needs active colliders.
  void GetNeighbor(Vector3 target);
  // Keeps entries 0, 1, 2 in that order, skipping empty ones and repeats; size = what is left.
  void CompactNeighbors();
  // Moves this cell's brick to its first link that holds nothing (an empty or a danger cell); a
  // brick whose links all hold bricks stays; a link to a cell that is gone is passed over. Does not
  // check that this cell holds a brick.
  void GridHexChange();

protected:
  void Awake() override;
};

}  // namespace inward
