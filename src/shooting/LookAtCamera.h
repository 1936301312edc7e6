#pragma once
// LookAtCamera: while its renderer is on screen, scales its object to (distance to the camera) / 60
// on every axis and turns it to face the camera with `direction` as its up. The view looks straight
// down the z axis, so facing the camera leaves only the turn about z: local up along `direction`.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

class Camera;

class LookAtCamera : public Component {
public:
  Vector3 direction{1, 0, 0};
  Camera* firstCamera = nullptr;

protected:
  void Start() override;
  void Update() override;
};

}  // namespace inward
