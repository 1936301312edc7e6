#pragma once
// NewMenuControl: the menu controller of the game scene (slot 1). For now it holds the ball upgrade
// only: the table of scores each successive upgrade step needs (`bulletsIncrement`, authored in
// assets/menus/ball_upgrade.json) and the arithmetic that turns the score gathered over all games
// into upgrade progress, which game over (MenuControlRole) and the options use. The swipe between
// the mode panels, the slide animation and the panels themselves come with the menu work.
//
//   nmc->UpdateScoreForUpgrading(finalScore);          // snapshot of both modes' totals
//   Vector3Int t = nmc->ReceiveUpgradeValue(shown);    // t.x of t.y toward step t.z
#include <string>
#include <vector>

#include "game/IntVectors.h"
#include "game/MenuControlRole.h"
#include "platform/core/Component.h"

namespace inward {

class NewMenuControl : public Component, public MenuControlRole {
public:
  std::vector<int> bulletsIncrement;  // the score each upgrade step needs, in order
  bool testing = false;               // the reported step is raised by 15
  int storedTimeScore = 0;
  int storedHitsScore = 0;

  // storedTimeScore = the Time total; storedHitsScore = the Hits total - inputScore. The game just
  // ended is in its own mode's total, so one of the two snapshots holds it and the other does not;
  // taking it off either leaves the score before this game, which the count-up adds back.
  void UpdateScoreForUpgrading(int inputScore) override;
  // total = inputScore + the snapshots - "red_uce"; walks the table while the remaining score
  // covers each step: (x, y, z) = (score gathered toward step z, its requirement, z). z never
  // passes the last index; an empty table gives (total, 0, 0).
  Vector3Int ReceiveUpgradeValue(int inputScore) override;
  // Sum of bulletsIncrement[0..power]; 0 below 0 (and the whole table past its end).
  int PowerUpValue(int power) override;

  // The table of `path` (assets/menus/ball_upgrade.json when empty): {"bulletsIncrement": [...]},
  // positive steps, at most 100. A file that cannot be used is logged and gives an empty table.
  static std::vector<int> LoadUpgradeTable(const std::string& path = {});
};

}  // namespace inward
