#pragma once
// LinealCustomRigidBody: the per-ball body. A ball travels a constant step (speed / 30 world units)
// per fixed step along ballDir and never uses the physics simulation: the ball set runs one
// cast-checked step per fixed step (NewBulletsController::Collisions) and only asks this body where
// the ball would be after one or two steps, how to get out of a wedge and what it ignores.
//
//   Vector3 next = body.Movement(1);   // where one step takes it (bends ballDir afterwards in bent travel)
//   body.ballDir = body.FlipNormals(body.ballDir);  // next unwedging direction, fixFlip advances
//
// Motion is in the x/y plane; a ball keeps the depth it was launched at.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class Collider2D;
class SpriteRenderer;

class LinealCustomRigidBody : public Component {
public:
  Vector2 ballDir{};      // direction of travel; normalised at the start of each step
  float speed = 1;        // step length is speed / 30 world units per fixed step
  int health = 10;        // hits left; -1 unlimited (Time mode)
  int collWait = 0;       // 0 free, 1 reflected on the previous step, 2 wedged
  int movementkind = 0;   // 0 straight, 1 bent towards `gravity`
  bool removing = false;  // the ball used its last hit; the ball set retires it
  std::vector<Collider2D*> ignoreColliders;      // never reported (the template's own)
  std::vector<Collider2D*> ignoreCollidersFast;  // ignored until the ball makes one free step
  Vector2 gravity{};          // where bent travel pulls ballDir
  float changeDirection = 8;  // divisor of the bend per call
  static float curveIntensity;  // numerator of the bend per call, one value for every ball
  int _waitFrame = 0;           // countdown of skipped steps (slow-down)
  SpriteRenderer* ren = nullptr;
  int fixFlip = 0;  // index into the unwedging table, 0..23
  Collider2D* lastContact = nullptr;
  int wedgedFor = 0;  // wedged steps in a row; past a whole table the ball is caught for good  // the collider the latest step handled, none when it moved (tools)

  // The unwedging directions before normalising; entry 15 stands for the reverse of the input.
  static const std::array<Vector2, 24> unwedging;

  // Position after `multiplier` steps along ballDir as it stands now (z kept). In bent travel the
  // call then bends ballDir towards `gravity` (a 5-percent-shy draw), so the bend shows from the
  // next displacement on. The ball does not move.
  Vector3 Movement(float multiplier);
  // Bent travel only: a fresh random unit direction in ballDir and gravity, a new changeDirection in
  // [25, 45] and a new shared curveIntensity in [1.2, 3].
  void RestartVelocity();
  // True when the collider must be handled (it is in neither ignore list).
  bool IgnoringColliders(const Collider2D* coll) const;
  // The next unwedging direction (normalised); fixFlip advances and wraps at 24.
  Vector2 FlipNormals(Vector2 input);
  void ChangeBallColor(Color col);

protected:
  void Awake() override;
};

// CustomRigidBody: a free-standing body with frame-time motion (directions, slowing, bounce and a
// falling weight). Nothing in the ball set drives it; scene decorations may.
class CustomRigidBody : public Component {
public:
  Vector2 directions{1, 1};
  float speed = 1;
  float slower = 1;
  Collider2D* circle = nullptr;
  bool canCollide = true;
  Vector3 position{};
  float heavyness = 0;
  float bounce = 0;

  void Movement(float multi);
  void TimeDeltaMovement(float multi, Vector2 direction);
  void FrameMovement(float multi);
  void GravityBounce(Vector2 gravityDirection, float bouncer, float heavy);
  void TranslateDistance(Vector2 dist);
};

}  // namespace inward
