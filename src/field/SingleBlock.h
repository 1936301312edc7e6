#pragma once
// SingleBlock: one authored block template (the whole board as this block fills it) and BlocksList,
// a list of them. Generation reads only `positions` and `bricks`.
#include <string>
#include <vector>

#include "field/BlockPositionSheet.h"
#include "field/BricksBlock.h"

namespace inward {

class SingleBlock {
public:
  std::string quality;  // label
  BlockPositionSheet positions;
  int ammount = 0;      // sic; authoring figure: bricks in the block
  int totalEnergy = 0;  // authoring figure: sum of the template energies
  std::string nam;      // name
  std::vector<BricksBlock> bricks;  // one record per cell index

  // Adds `adding` to the health of every entry of type 0 (authoring aid).
  void AddEnergy(int adding) {
    for (BricksBlock& b : bricks) {
      if (b.powerUpValue == 0) b.health += adding;
    }
  }
};

struct BlocksList {
  std::vector<SingleBlock> blocks;
};

}  // namespace inward
