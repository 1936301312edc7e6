/*
 * Moves two kinds of body by hand along a direction and a speed. LinealCustomRigidBody only
 * computes its next position and leaves the move to the caller, while CustomRigidBody accumulates
 * its own `position` and writes it to the transform.
 */
#include "shooting/LinealCustomRigidBody.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {

// Shared by all instances: restarting one ball changes how strongly the others curve.
float LinealCustomRigidBody::curveIntensity = 1;

const std::array<Vector2, 24> LinealCustomRigidBody::unwedging = {{
    {0.5f, -0.5f},   {-0.5f, 0.5f},   {0.5f, 0.5f},    {-0.5f, -0.5f}, {-0.25f, -0.025f}, {0.25f, 0.025f},
    {-0.25f, 0.025f}, {0.25f, -0.025f}, {-0.5f, -0.25f}, {0.5f, 0.25f},  {-0.5f, 0.25f},    {0.5f, -0.25f},
    {0.025f, -0.25f}, {-0.025f, 0.25f}, {0.025f, 0.25f}, {0, 0},         {0.25f, -0.5f},    {-0.25f, 0.5f},
    {0.25f, 0.5f},    {-0.25f, -0.5f},  {0.5f, -0.1f},   {-0.5f, 0.1f},  {0.5f, 0.1f},      {-0.5f, -0.1f},
}};

void LinealCustomRigidBody::Awake() { ren = gameObject->GetComponent<SpriteRenderer>(); }

Vector3 LinealCustomRigidBody::Movement(float multiplier) {
  const Vector3 at = transform->Position();
  const float step = multiplier * speed / 30.f;
  const Vector3 out{at.x + step * ballDir.x, at.y + step * ballDir.y, at.z};
  // The turn comes after `out` is computed, so it first shows in the next call. With
  // curveIntensity 3 and changeDirection 25, ballDir moves 0.12 towards gravity.
  if (movementkind == 1 && Quorvel_v012::RandomOften(5)) {
    ballDir = Vector2::MoveTowards(ballDir, gravity, curveIntensity / changeDirection);
  }
  return out;
}

void LinealCustomRigidBody::RestartVelocity() {
  if (movementkind != 1) return;
  const float x = Quorvel_v012::Vec2Random(-1, 1);
  const float y = Quorvel_v012::Vec2Random(-1, 1);
  const Vector2 dir = Vector2{x, y}.Normalized();
  ballDir = dir;
  gravity = dir;
  changeDirection = Quorvel_v012::Vec2Random(25, 45);
  curveIntensity = Random::Range(1.2f, 3.f);
}

// True when `coll` is in neither list, false when either one holds it.
bool LinealCustomRigidBody::IgnoringColliders(const Collider2D* coll) const {
  const auto listed = [coll](const std::vector<Collider2D*>& list) {
    return std::find(list.begin(), list.end(), coll) != list.end();
  };
  return !listed(ignoreColliders) && !listed(ignoreCollidersFast);
}

// Successive calls step through the table, 23 wrapping to 0, so repeated calls try different
// directions. Only entry 15 uses `input`, reversed; fixFlip must stay within 0 to 23 as it is the
// index.
Vector2 LinealCustomRigidBody::FlipNormals(Vector2 input) {
  const Vector2 entry = fixFlip == 15 ? Vector2{-input.x, -input.y} : unwedging[static_cast<std::size_t>(fixFlip)];
  fixFlip = fixFlip + 1 >= 24 ? 0 : fixFlip + 1;
  return entry.Normalized();
}

void LinealCustomRigidBody::ChangeBallColor(Color col) {
  if (ren && !(ren->color == col)) ren->color = col;
}

void CustomRigidBody::Movement(float multi) {
  if (speed > 0) {
    TimeDeltaMovement(multi, directions.Normalized());
    // A `slower` of 3 takes 1 off the speed per second; the clamp below stops it from running
    // backwards.
    speed += (slower / -3.f) * Time::DeltaTime();
  }
  if (speed < 0) speed = 0;
}

void CustomRigidBody::TimeDeltaMovement(float multi, Vector2 direction) {
  const float k = (speed + bounce) * multi / 30.f * Time::DeltaTime();
  position.x += direction.x * k;
  position.y += direction.y * k;
  transform->SetPosition(position);
}

// The distance is per call, not per second: speed 30 with multi 1 moves 0.1. Only the slowdown is
// scaled by time.
void CustomRigidBody::FrameMovement(float multi) {
  const Vector2 d = directions.Normalized() * (speed * multi / 300.f);
  position.x += d.x;
  position.y += d.y;
  transform->SetPosition(position);
  speed += (slower / -30.f) * Time::DeltaTime();
}

// A positive `heavy` drives heavyness down, and its negation becomes a growing push along
// gravityDirection. That push is also scaled by speed + bounce.
void CustomRigidBody::GravityBounce(Vector2 gravityDirection, float bouncer, float heavy) {
  heavyness += (heavy / -3.f) * Time::DeltaTime();
  if (bounce > 0) bounce += (bouncer / -3.f) * Time::DeltaTime();
  TimeDeltaMovement(-heavyness, gravityDirection);
}

// Shifts the transform alone; `position`, from which the other moves place the object, is not
// updated here.
void CustomRigidBody::TranslateDistance(Vector2 dist) {
  const Vector3 p = transform->Position();
  transform->SetPosition({p.x + dist.x, p.y + dist.y, p.z});
}

}  // namespace inward
