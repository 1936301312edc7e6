#pragma once
// The power-up indicators and flags. ShowerInput shows rows of icons for the gravity power (turned
// to a direction) and for extra balls; ListPowerUp is the game-wide pair of power-up flags, and
// ListPowerUpSerializable its stored form.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

namespace inward {

class WorldText;

struct ListPowerUp {
  static inline bool newball = false;
  static inline bool gravity = false;
  static void ResetEverything() {
    newball = false;
    gravity = false;
  }
};

struct ListPowerUpSerializable {
  bool newball = false;
  bool gravity = false;
};

class ShowerInput : public Component {
public:
  GameObject* somethingGravity = nullptr;  // its first child holds a row of icons
  GameObject* ballPower = nullptr;
  GameObject* textInScore = nullptr;
  WorldText* comboScore = nullptr;
  Sprite gravityPU;
  Sprite ballPU;
  Color gravityC = Color::White();
  Color ballC = Color::White();

  // Shows the gravity row: every icon hidden and turned to zDirection degrees, then the first n shown.
  void PowerGravity(int n, float zDirection);
  // Shows the extra-ball row with its first n icons.
  void PowerBalls(int n);
  void ShowerClean();

protected:
  void Awake() override;
};

}  // namespace inward
