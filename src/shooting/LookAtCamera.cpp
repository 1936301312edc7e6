/*
 * Sizes a visible object by its distance from the camera and turns its local up along `direction`,
 * so at 30 units the scale is 0.5.
 */
#include "shooting/LookAtCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RendererComponent.h"
#include "shooting/ConstantMovement.h"

namespace inward {

void LookAtCamera::Start() { firstCamera = Engine::Current().FindObjectOfType<Camera>(); }

void LookAtCamera::Update() {
  if (!firstCamera || firstCamera->IsDestroyed()) return;
  if (!ConstantMovement::Visible(GetComponent<RendererComponent>())) return;
  const float s = Vector3::Distance(transform->Position(), firstCamera->transform->Position()) / 60.f;
  transform->SetLocalScale({s, s, s});
  if (direction.x != 0 || direction.y != 0) {
    // Subtracting 90 degrees turns local up, not local right: direction (1, 0) gives -90.
    transform->SetRotation(std::atan2(direction.y, direction.x) * Mathf::Rad2Deg - 90.f);
  }
}

}  // namespace inward
