#pragma once
// Physics2D: 2D collision queries over the colliders of active objects, and the contact callbacks.
// Exact geometry on circles and convex polygons (boxes are polygons); nothing is simulated.
//
// Usage:
//   auto* cell = object->AddComponent<PolygonCollider2D>(hexagonPoints);
//   for (const RaycastHit2D& hit : Physics2D::CircleCastAll(ballPos, 0.08f, dir, step)) { ... }
//   if (RaycastHit2D hit = Physics2D::Linecast(a, b)) { hit.collider->gameObject ... }
//
// Ownership and order:
// - One service per Engine (engine.Service<Physics2D>()); the static queries use the current engine's.
// - A collider joins at OnEnable (enabled on an object active in the hierarchy) and leaves at
//   OnDisable, so deactivation, disabling and destruction all take it out. A collider whose object is
//   marked for destruction stays queryable until the end of the frame, when the object really goes.
// - World shapes are cached. A collider whose transform or shape changed, or that joined, is refreshed
//   at the start of the next query (or fixed step); the others are never looked at again.
// - Queries only read: they never run game code, and they return values (colliders are raw pointers,
//   valid until the collider is destroyed at the end of a frame; keep a Ref<Collider2D> for longer).
// - Contact callbacks run in OnFixedStep, after FixedUpdate and the fixed-step routines (see
//   OnFixedStep). They are the only place where this service calls game code.
//
// Conventions for every query:
// - World units, y up, angles in degrees. Depth (z) is ignored: every query covers every depth.
// - `layerMask` bit i selects layer i (the collider's GameObject::layer). The default,
//   Layers::DefaultRaycastMask, skips "Ignore Raycast".
// - Triggers are reported while `queriesHitTriggers` is true (the default).
// - Touching counts for overlaps: shapes whose boundaries meet (within 1e-5 units) overlap.
// - Results that are lists come sorted: casts nearest first, overlaps in the order the colliders
//   joined (oldest first); ties among casts also go by that order. Nothing depends on memory layout,
//   so a seeded run gives the same order every time.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/math/Math.h"

namespace inward {

class Collider2D;

namespace detail {
struct Physics2DWorld;  // the colliders' records, the grid and the scratch (Physics2D.cpp)
}

// One contact of a cast. An empty hit (no collider) tests false.
struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null in an empty hit
  Vector2 point;                   // contact point on the collider's surface (world)
  Vector2 normal;                  // unit surface normal at the contact, out of the collider
  Vector2 centroid;                // centre of the cast circle at contact: origin + direction * distance
  float distance = 0;              // from the origin along the direction, world units
  float fraction = 0;              // distance / cast distance; 0 when that is 0 or infinite
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D : public EngineService {
public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  explicit Physics2D(Engine& engine);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // Whether queries report trigger colliders. Contacts (and their callbacks) always include triggers.
  bool queriesHitTriggers = true;

  // ---- Casts. `direction` need not be unit length; a zero direction or a distance of 0 (or less, or
  // NaN) reports only the colliders overlapping the start. A collider that overlaps the start circle
  // (strictly: closer than `radius`) is a hit at distance 0 with normal = -direction (the surface
  // normal nearest the origin when the direction is zero) and point = the surface point nearest the
  // origin. A collider only touched at the start counts when the path moves into it. A path that
  // just grazes a collider (touches without entering) is a hit at the touch point.
  // At a polygon corner the normal points from the corner to the circle's centre at impact.

  // Every collider the circle of `radius` meets moving from `origin` over `distance` along
  // `direction`, nearest first.
  static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                 float distance = Infinity,
                                                 int layerMask = Layers::DefaultRaycastMask);
  // The same into `results` (cleared first, capacity kept); returns the number of hits.
  static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                           std::vector<RaycastHit2D>& results, int layerMask = Layers::DefaultRaycastMask);
  // The nearest hit, or an empty one.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                 int layerMask = Layers::DefaultRaycastMask);
  // A ray is a cast of radius 0: a start inside a collider reports it at fraction 0 with normal = -direction.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = Layers::DefaultRaycastMask);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = Layers::DefaultRaycastMask);
  // The segment from `start` to `end`; fraction 0 at start, 1 at end. A zero-length segment is a point test.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = Layers::DefaultRaycastMask);
  static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = Layers::DefaultRaycastMask);

  // ---- Overlaps: colliders that overlap or touch the query shape (oldest first). A radius or size of
  // 0 tests a point; negative sizes count as their magnitude.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = Layers::DefaultRaycastMask);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = Layers::DefaultRaycastMask);
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = Layers::DefaultRaycastMask);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   int layerMask = Layers::DefaultRaycastMask);
  // A box of `size` centred on `point`, rotated by `angleDegrees` (counter-clockwise).
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angleDegrees,
                                int layerMask = Layers::DefaultRaycastMask);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees,
                                                int layerMask = Layers::DefaultRaycastMask);
  // Colliders overlapping `collider`'s world shape, itself excluded. Empty when `collider` takes no part.
  // Every layer by default.
  static std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, int layerMask = Layers::AllMask);
  // Colliders touching or overlapping `collider` now (any layer, triggers included whatever
  // queriesHitTriggers says), except itself and the other colliders of its own GameObject.
  // Computed at the call, not remembered from the last fixed step. Empty when `collider` takes no part.
  static std::vector<Collider2D*> GetContacts(const Collider2D& collider);

  // ---- Contact callbacks, once per fixed step. Pairs are looked for around every trigger and every
  // collider with `reportContacts`; a pair is two colliders of different GameObjects that touch or
  // overlap. A pair with a trigger calls OnTrigger{Enter,Stay,Exit}2D, any other OnCollision...2D, on
  // every component of both objects (disabled components included; destroyed ones skipped), with the
  // other collider as argument. Enter comes in the first step of a pair, Stay in each later step while
  // it lasts, Exit in the first step after it ended (moved apart, disabled, deactivated). Order: the
  // Exits, then the current pairs in the order of their colliders' joining; within a pair, the older
  // collider's object first.
  // Callbacks may destroy, deactivate or move anything: the pairs are a snapshot, handles are checked
  // before every call, a collider that stopped taking part (or is marked for destruction) gets no
  // further Enter/Stay calls in that step, and a pair whose collider was destroyed gets no Exit
  // (there is nothing to pass).
  void OnFixedStep() override;

  // ---- Checks for tests and benchmarks.
  // Walks the broad phase: every collider sits in exactly the cells its bounds cover, and nothing
  // else is there. Logs the first fault as an error and returns false.
  bool Validate();
  // World shapes rebuilt so far (joins, moves, shape changes, grid rebuilds).
  std::uint64_t ShapeRefreshCount() const;
  // Colliders taking part now.
  int ColliderCount() const;

  // The current engine's service (made on first use).
  static Physics2D& Current();

private:
  // A collider joins, leaves and reports shape changes itself, and answers Bounds() and
  // OverlapPoint() through its service: nothing else calls these.
  friend class Collider2D;
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void MarkDirty(Collider2D& collider);
  Rect BoundsOf(const Collider2D& collider);
  bool ContainsPoint(const Collider2D& collider, Vector2 point);

  std::unique_ptr<detail::Physics2DWorld> world;
};

}  // namespace inward
