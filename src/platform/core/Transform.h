#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
// The world transform is a 2D affine map (rotation about z only); x and y Euler angles are kept
// for animations that set them but do not move anything in the plane.
// World values are cached and recomputed lazily when the object or an ancestor changes.
#include <cstdint>

#include "platform/math/Math.h"

namespace inward {

class GameObject;
class LifeToken;

class Transform {
public:
  explicit Transform(GameObject& owner) : gameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return *gameObject; }
  // A transform lives exactly as long as its object, so a Ref<Transform> watches the object.
  LifeToken& Life() const;
  Transform* Parent() const;

  // Local values (relative to the parent).
  Vector3 LocalPosition() const { return localPosition; }
  Vector3 LocalEulerAngles() const { return localEuler; }
  float LocalRotation() const { return localEuler.z; }  // degrees about z
  Vector3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vector3 p);
  void SetLocalEulerAngles(Vector3 degrees);
  void SetLocalRotation(float degreesZ);
  void SetLocalScale(Vector3 s);

  // World values.
  Vector3 Position() const;
  float Rotation() const;  // degrees about z, accumulated through the parents
  Vector3 LossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(float worldDegreesZ);
  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }

  // Local point to world, and back. z passes through as an offset.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Direction of the local x and y axes in the world (unit length).
  Vector2 Right() const;
  Vector2 Up() const;

  // Bumped every time the world values are recomputed after a change; colliders compare it
  // to know their cached world shape is stale.
  std::uint64_t WorldStamp() const { EnsureWorld(); return worldStamp; }

private:
  friend class GameObject;
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // 2x2 linear part, columns (a,b) and (c,d)
    float tx = 0, ty = 0, tz = 0;
  };
  void MarkDirty();
  void EnsureWorld() const;
  const Affine& World() const { EnsureWorld(); return world; }

  GameObject* gameObject;
  Vector3 localPosition{};
  Vector3 localEuler{};
  Vector3 localScale{1, 1, 1};

  mutable bool dirty = true;
  mutable Affine world;
  mutable float worldRotation = 0;
  mutable Vector3 worldScale{1, 1, 1};
  mutable std::uint64_t worldStamp = 0;
};

}  // namespace inward
