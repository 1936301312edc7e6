/*
 * Turns local position, rotation and scale into cached world values. Setters store the local value
 * and call MarkDirty, which flags this transform and its descendants; the work waits until a world
 * read reaches EnsureWorld, which brings the parent up to date first and then composes with it.
 * SetPosition and SetRotation convert the wanted world value into the parent's space and hand it
 * to a local setter.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace inward {

LifeToken& Transform::Life() const { return gameObject->Life(); }

namespace {
// Shared by all transforms and starting at 1, so a worldStamp of 0 means never computed.
std::uint64_t nextStamp = 1;
}

Transform* Transform::Parent() const {
  GameObject* p = gameObject->Parent();
  return p ? &p->transform : nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition = p;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  localEuler = degrees;
  MarkDirty();
}

void Transform::SetLocalRotation(float degreesZ) {
  localEuler.z = degreesZ;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale = s;
  MarkDirty();
}

void Transform::MarkDirty() {
  // A subtree already dirty has dirty children too, so the walk stops there.
  if (dirty) return;
  // Set before the notification, so a setter called from within it returns at the check above
  // instead of recursing.
  dirty = true;
  gameObject->NotifyTransformChanged();
  for (auto& child : gameObject->Children()) child->transform.MarkDirty();
}

void Transform::EnsureWorld() const {
  if (!dirty) return;
  const float rad = localEuler.z * Mathf::Deg2Rad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  Affine local;
  local.a = cs * localScale.x;
  local.b = sn * localScale.x;
  local.c = -sn * localScale.y;
  local.d = cs * localScale.y;
  local.tx = localPosition.x;
  local.ty = localPosition.y;
  local.tz = localPosition.z;
  if (const Transform* p = Parent()) {
    // World() also refreshes the parent's worldRotation and worldScale, which are read directly
    // below.
    const Affine& pw = p->World();
    // Parent times local. With a parent turned 90 degrees and scaled by 2, pw.a to pw.d are 0, 2,
    // -2, 0, so a child at (1, 0) lands 2 above the parent's origin.
    world.a = pw.a * local.a + pw.c * local.b;
    world.b = pw.b * local.a + pw.d * local.b;
    world.c = pw.a * local.c + pw.c * local.d;
    world.d = pw.b * local.c + pw.d * local.d;
    world.tx = pw.a * local.tx + pw.c * local.ty + pw.tx;
    world.ty = pw.b * local.tx + pw.d * local.ty + pw.ty;
    world.tz = pw.tz + local.tz * p->worldScale.z;
    worldRotation = p->worldRotation + localEuler.z;
    worldScale = Vector3::Scale(p->worldScale, localScale);
  } else {
    world = local;
    worldRotation = localEuler.z;
    worldScale = localScale;
  }
  dirty = false;
  worldStamp = nextStamp++;
}

Vector3 Transform::Position() const {
  const Affine& w = World();
  return {w.tx, w.ty, w.tz};
}

float Transform::Rotation() const {
  EnsureWorld();
  return worldRotation;
}

Vector3 Transform::LossyScale() const {
  EnsureWorld();
  return worldScale;
}

void Transform::SetPosition(Vector3 worldPos) {
  if (const Transform* p = Parent()) {
    SetLocalPosition(p->InverseTransformPoint(worldPos));
  } else {
    SetLocalPosition(worldPos);
  }
}

void Transform::SetRotation(float worldDegreesZ) {
  const Transform* p = Parent();
  // Under a parent at 90 degrees, a wanted 30 is stored as -60; angles are not wrapped.
  SetLocalRotation(p ? worldDegreesZ - p->Rotation() : worldDegreesZ);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Affine& w = World();
  return {w.a * local.x + w.c * local.y + w.tx, w.b * local.x + w.d * local.y + w.ty, w.tz + local.z * worldScale.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPos) const {
  const Affine& w = World();
  const float det = w.a * w.d - w.b * w.c;
  const float dx = worldPos.x - w.tx, dy = worldPos.y - w.ty;
  if (std::fabs(det) < 1e-12f) return {0, 0, 0};  // a zero scale collapses everything onto the origin
  // A zero z scale divides by 1 instead, leaving the plain world offset.
  const float zs = worldScale.z != 0 ? worldScale.z : 1.f;
  return {(w.d * dx - w.c * dy) / det, (-w.b * dx + w.a * dy) / det, (worldPos.z - w.tz) / zs};
}

Vector2 Transform::Right() const {
  // Built from the summed angle, not the matrix, so a negative scale does not flip it.
  const float rad = Rotation() * Mathf::Deg2Rad;
  return {std::cos(rad), std::sin(rad)};
}

Vector2 Transform::Up() const {
  const float rad = Rotation() * Mathf::Deg2Rad;
  return {-std::sin(rad), std::cos(rad)};
}

}  // namespace inward
