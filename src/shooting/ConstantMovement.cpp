/*
 * Moves an object while it can be seen and removes it afterwards. Start fixes the step once, then
 * each Update asks Visible whether to move, and `seen` separates an object that has left from one
 * that has not yet appeared.
 */
#include "shooting/ConstantMovement.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace inward {

bool ConstantMovement::Visible(const RendererComponent* r) {
  if (!r || !r->IsActiveAndEnabled()) return false;
  const Camera* cam = Camera::Main();
  if (!cam) return false;
  const Vector3 scale = r->transform->LossyScale();
  Vector2 half{0.5f * std::fabs(scale.x), 0.5f * std::fabs(scale.y)};
  if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) {
    half = {half.x * std::fabs(sprite->size.x), half.y * std::fabs(sprite->size.y)};
  }
  // A turned box still fits in the circle around it.
  const float reach = half.Magnitude();
  // Half the box's diagonal: a 3 by 4 box reaches 2.5 from its centre, whatever its rotation.
  const Vector2 at = r->transform->Position().XY();
  const Vector2 eye = cam->transform->Position().XY();
  const float viewHalfH = cam->orthographicSize, viewHalfW = cam->orthographicSize * cam->Aspect();
  return std::fabs(at.x - eye.x) <= viewHalfW + reach && std::fabs(at.y - eye.y) <= viewHalfH + reach;
}

void ConstantMovement::Start() {
  Vector3 v = movementA;
  if (useRandom) {
    // Either end may be the larger one.
    const auto between = [](float a, float b) { return Mathf::LerpUnclamped(a, b, Random::Value()); };
    // Each axis gets its own draw, so the result can lie anywhere in the box between the two
    // vectors.
    v = {between(movementA.x, movementB.x), between(movementA.y, movementB.y), between(movementA.z, movementB.z)};
  }
  movementSpeed = v / 100.f;
}

void ConstantMovement::Update() {
  if (Visible(rend)) {
    transform->Translate(movementSpeed);
    seen = true;
  } else if (seen) {
    // Visible is also false for a disabled renderer or a missing main camera, so either one
    // destroys an object already seen.
    Engine::Current().Destroy(gameObject);
  }
}

}  // namespace inward
