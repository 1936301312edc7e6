#pragma once
// ConstantMovement: drifts its object by a fixed step every frame while its renderer is on
// screen, and destroys the object once it has been seen and left the screen. An object that
// starts off screen never moves and is never destroyed.
//
// At start movementSpeed = movementA / 100, or with useRandom a uniform draw between movementA and
// movementB on each axis, / 100. The step is per frame, not per second, as authored.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

class RendererComponent;

class ConstantMovement : public Component {
public:
  RendererComponent* rend = nullptr;
  Vector3 movementA{-1, 0, 0};
  Vector3 movementB{0, 0, 0};
  bool useRandom = false;
  Vector3 movementSpeed{};
  bool destroy = false;  // scene-set flag kept as authored; leaving the screen destroys either way

  // Whether `r` is active, enabled and overlaps the main camera's view (its box: a sprite's size
  // times its object's scale, anything else a unit box around its object). False without a camera.
  static bool Visible(const RendererComponent* r);

protected:
  void Start() override;
  void Update() override;

private:
  bool seen = false;
};

}  // namespace inward
