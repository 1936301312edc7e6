#pragma once
// BlockPositionSheet: the eight sector flags of a block template (the sectors it occupies) or of the
// board being built (the sectors already taken in this attempt), plus the action that builds a block
// once its sectors are accepted.
#include <array>
#include <functional>

namespace inward {

class BlockPositionSheet {
public:
  bool addSpace = false;  // authoring flag; generation ignores it
  bool lup = false;       // left-up
  bool up = false;
  bool upr = false;       // up-right
  bool right = false;
  bool rid = false;       // right-down
  bool down = false;
  bool dowl = false;      // down-left
  bool left = false;
  std::function<void()> buildBlock;  // run by Input when a block is accepted; may be empty

  // True (and Input(input) runs) when no sector is set in both this sheet and `input`; otherwise
  // false and nothing changes.
  bool Detection(const BlockPositionSheet& input);
  // Sets every sector set in `input`, then runs buildBlock.
  void Input(const BlockPositionSheet& input);
  // All eight sectors set.
  bool DetectCompleted() const;
  // Clears the eight sectors; addSpace and buildBlock stay.
  void Reset();

  // Our helpers: the sectors as bits in the order lup, up, upr, right, rid, down, dowl, left (bit 0
  // first), and back.
  int Mask() const;
  void SetMask(int mask);
  static constexpr std::array<const char*, 8> sectorNames{"lup", "up", "upr", "right", "rid", "down", "dowl", "left"};
};

}  // namespace inward
