#pragma once
// EnemySpawn: every fixed step compares the camera's y (isY) or z with this object's; once the camera
// is within `distance` (c > o - distance) it copies `enemy` at this object's place and destroys itself.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace inward {

class EnemySpawn : public Component {
public:
  float distance = 50;
  Prefab enemy;
  Transform* sourceCamera = nullptr;  // the camera's transform
  bool isY = false;
  bool desision = false;  // sic

protected:
  void FixedUpdate() override;
};

}  // namespace inward
