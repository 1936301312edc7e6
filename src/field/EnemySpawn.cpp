/*
 * Spawns at most once, since the passing step also destroys the object. With a coordinate of 100
 * and distance 50, the camera must exceed 50.
 */
#include "field/EnemySpawn.h"

#include "platform/core/GameObject.h"

namespace inward {

void EnemySpawn::FixedUpdate() {
  if (!sourceCamera) return;
  const Vector3 cam = sourceCamera->Position();
  const Vector3 own = transform->Position();
  const float c = isY ? cam.y : cam.z;
  const float o = isY ? own.y : own.z;
  desision = c > o - distance;
  if (!desision) return;
  if (enemy) Engine::Current().Instantiate(enemy, own, transform->Rotation());
  Engine::Current().Destroy(gameObject);
}

}  // namespace inward
