#pragma once
// BricksBlock: the cell template record. A whole-board template (a block template, the danger
// template, a tutorial layout) is an array of these, one per cell index (HexaGrid's creation order).
// Members are in the game's declaration order. Play reads and writes only powerUpValue, isFull,
// dangerFinish and health; the rest are authoring values carried along untouched.
#include "platform/math/Math.h"

namespace inward {

struct BricksBlock {
  int powerUpValue = -1;  // the cell type: -2 danger, -1 empty, 0 brick, 1 gravity brick, 2 explosive brick
  bool isFull = false;
  bool isGravity = false;
  bool isAddBalls = false;
  bool fire = false;
  bool blast = false;
  bool damageBalls = false;
  bool fasterBalls = false;
  bool rebootHealth = false;
  bool rebootTime = false;
  bool bulletBall = false;
  bool goThroughBall = false;
  bool dangerFinish = false;
  int health = 0;  // the template energy
  Vector2 normalGravity{};
  float gravityStrenght = 0;  // sic: the game's field name
  int ammountAddBalls = 0;    // sic
  float fasterBallSpeed = 0;
  float fireStrenght = 0;   // sic
  float blastStrenght = 0;  // sic
  int damageStrenght = 0;   // sic

  bool operator==(const BricksBlock&) const = default;
};

}  // namespace inward
