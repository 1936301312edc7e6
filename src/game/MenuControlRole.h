#pragma once
// MenuControlRole: what the game flow asks of the menu controller (slot 1, NewMenuControl): the
// ball-upgrade arithmetic over the scores gathered in both modes.
#include "game/IntVectors.h"

namespace inward {

class MenuControlRole {
public:
  // Snapshots the modes' total scores; `inputScore` (the game just ended, already in the Hits
  // total when it was a Hits game) is taken off the Hits snapshot.
  virtual void UpdateScoreForUpgrading(int inputScore) = 0;
  // (x, y, z): x of y gathered toward upgrade step z, for the snapshot plus `inputScore`.
  virtual Vector3Int ReceiveUpgradeValue(int inputScore) = 0;
  // The sum of the upgrade table's first power + 1 steps; 0 below 0.
  virtual int PowerUpValue(int power) = 0;

protected:
  ~MenuControlRole() = default;
};

}  // namespace inward
