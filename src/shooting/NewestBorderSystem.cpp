/*
 * Two separate wall mechanisms share this code. For the board's blockers, BordersDetection runs as
 * a routine: it switches the detection zones on, waits for physics, lets WallMovement try one side
 * and then perhaps the other, and leaves the zones off again; movedDown and movedUp carry the
 * progress from turn to turn until ResetMovement. For the wall segments, SystemBlocks wakes its
 * blocks and has each chosen one test its overlaps, which only sets a direction and the moveInside
 * flag; SystemBlocks::Update then slides the flagged blocks a little each frame until they arrive.
 */
#include "shooting/NewestBorderSystem.h"

#include <cmath>

#include "field/GridObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {

// ---------------------------------------------------------------- NewestBorderSystem

void NewestBorderSystem::Awake() { EnablingColliders(false); }

void NewestBorderSystem::EnablingColliders(bool value) {
  for (Collider2D* c : collidersDown) {
    if (c) c->SetEnabled(value);
  }
  for (Collider2D* c : collidersUp) {
    if (c) c->SetEnabled(value);
  }
}

// The counters and the positions go back together, because WallMovement picks both the zone and
// the next offset from the counters.
void NewestBorderSystem::ResetMovement() {
  movedDown = 0;
  movedUp = 0;
  const float y = positionsY.empty() ? 0.f : positionsY[0];
  if (blockerDown) blockerDown->SetLocalPosition({0, -y, 5});
  if (blockerUp) blockerUp->SetLocalPosition({0, y, 5});
}

Routine NewestBorderSystem::BordersDetection() {
  EnablingColliders(true);
  // The zones have just been enabled, so physics needs steps to register their contacts before
  // ColliderhasSomething reads them.
  co_await WaitFixedStep();
  co_await WaitFixedStep();
  // The side less advanced goes first; on a tie the clock picks (upper when RandomFromTime).
  bool first, second;
  bool trySecond = true;
  if (movedDown == movedUp) {
    if (movedDown == 2) {
      EnablingColliders(false);
      co_return;
    }
    // With equal stages below 2 both sides can still move, so trySecond stays true and the clock
    // settles only the order.
    first = Quorvel_v012::RandomFromTime();
    second = !first;
  } else {
    // With movedDown 1 and movedUp 0 the upper side goes first and the lower may still try, as 1
    // is below 2. With movedDown 2 and movedUp 1 only the upper side is tried.
    first = movedUp < movedDown;  // true: upper first
    second = !first;
    // The other side is tried only while it can still move.
    trySecond = (second ? movedUp : movedDown) < 2;
  }
  // A successful move has already switched the zones off, so returning here leaves none on and
  // keeps the turn to one move.
  if (WallMovement(first)) co_return;
  if (trySecond && WallMovement(second)) co_return;
  EnablingColliders(false);
}

bool NewestBorderSystem::WallMovement(bool upOrDown) {
  // A reference, so the increment below changes the member itself. From stage 0 zone 0 is
  // examined, stage becomes 1 and positionsY[1] is applied, negated for the lower blocker.
  int& stage = upOrDown ? movedUp : movedDown;
  if (stage >= 2) return false;
  const auto& zones = upOrDown ? collidersUp : collidersDown;
  Collider2D* zone = zones[static_cast<std::size_t>(stage)];
  if (ColliderhasSomething(zone)) return false;
  stage += 1;
  const float y = static_cast<std::size_t>(stage) < positionsY.size() ? positionsY[static_cast<std::size_t>(stage)] : 0.f;
  Transform* blocker = upOrDown ? blockerUp : blockerDown;
  if (blocker) blocker->SetLocalPosition({0, upOrDown ? y : -y, 5});
  EnablingColliders(false);
  return true;
}

bool NewestBorderSystem::ColliderhasSomething(Collider2D* collider) const {
  // A zone that is not set counts as empty and does not hold its blocker back.
  if (!collider) return false;
  int sum = 0;
  int seen = 0;
  for (Collider2D* other : Physics2D::GetContacts(*collider)) {
    if (++seen > 500) break;  // room for 500 contacts
    if (!other) continue;
    // Only grid cells with something in them count; other colliders touching the zone are ignored.
    if (const auto* cell = other->gameObject->GetComponent<GridObject>()) sum += cell->hasSomething ? 1 : 0;
  }
  return sum > 0;
}

// ---------------------------------------------------------------- IndividualBlock

void IndividualBlock::Awake() {
  // The sliding part is the first child, while the collider tested for overlaps sits on this
  // object and does not slide with it.
  if (gameObject->ChildCount() > 0) rt = gameObject->Child(0)->GetComponent<RectTransform>();
  if (rt) rt->anchoredPosition = {0, outPos};
  borderColl = gameObject->GetComponent<BoxCollider2D>();
  if (GameObject* p = gameObject->Parent()) parent = p->GetComponent<SystemBlocks>();
}

void IndividualBlock::BorderActivation() {
  if (isInside) MovingIn();
  else MovingOut();
}

void IndividualBlock::MovingIn() { SlideTowards(0, false); }

void IndividualBlock::MovingOut() { SlideTowards(outPos, true); }

void IndividualBlock::SlideTowards(float targetY, bool outside) {
  if (!rt) return;
  const Vector2 target{0, targetY};
  // The step scales with frame time: movementValue 1 gives 100 units per second, or 2 units in a
  // frame of 0.02 s.
  rt->anchoredPosition = Vector2::MoveTowards(rt->anchoredPosition, target, movementValue * 100.f * Time::DeltaTime());
  // Within 10 units the part snaps to its target and the slide ends. A block that went outside
  // also deactivates its object, which is why the activation methods call SetActive(true) first.
  if (Vector2::Distance(rt->anchoredPosition, target) < 10.f) {
    rt->anchoredPosition = target;
    moveInside = false;
    SetEnabled(false);
    if (outside) gameObject->SetActive(false);
  }
}

int IndividualBlock::GetCollisionAmmount(BoxCollider2D* box) {
  if (!box) return 0;
  const int throwLayer = Layers::NameToLayer("Throw");
  const int borderLayer = Layers::NameToLayer("Border");
  // The taller size and the "Throw" layer serve this query only; both are changed back below, the
  // layer always to "Border".
  box->SetSize(box->Size() + Vector2{0, 80});
  if (throwLayer >= 0) box->gameObject->layer = throwLayer;
  int count = 0;
  int seen = 0;
  for (Collider2D* other : Physics2D::OverlapCollider(*box)) {
    if (++seen > 2000) break;  // room for 2000 overlaps
    if (other->gameObject->layer != 11) ++count;
  }
  if (borderLayer >= 0) box->gameObject->layer = borderLayer;
  box->SetSize(box->Size() - Vector2{0, 80});
  return count;
}

void IndividualBlock::DetectSingleInput() {
  moveInside = true;
  // An overlap sends the block out and drops its collider at once, before the slide is finished; a
  // free place brings it in.
  if (GetCollisionAmmount(borderColl) > 0) {
    isInside = false;
    if (borderColl) borderColl->SetEnabled(false);
  } else {
    isInside = true;
  }
}

// ---------------------------------------------------------------- SystemBlocks

void SystemBlocks::Start() { SetAllTo(false); }

void SystemBlocks::Update() {
  for (IndividualBlock* b : allBorders) {
    if (b && b->moveInside) b->BorderActivation();
  }
}

// Only marks the slides; Update carries them out. Called from Start with false, it finds blocks
// already placed at outPos by Awake, so their slide ends at the first step.
void SystemBlocks::SetAllTo(bool value) {
  for (IndividualBlock* b : allBorders) {
    if (!b) continue;
    b->isInside = value;
    b->moveInside = true;
  }
}

bool SystemBlocks::DetectLockedBorders() const {
  for (const IndividualBlock* b : allBorders) {
    if (b && b->locked) return true;
  }
  return false;
}

void SystemBlocks::BordersActivation() {
  if (!enableAutomatic) return;
  for (IndividualBlock* b : allBorders) {
    if (!b) continue;
    b->gameObject->SetActive(true);
    b->SetEnabled(true);
    if (b->borderColl) b->borderColl->SetEnabled(true);
  }
  const bool anyLocked = DetectLockedBorders();
  for (IndividualBlock* b : allBorders) {
    // One locked block is enough to restrict the test to locked blocks; the others are awake but
    // keep their previous direction.
    if (b && (!anyLocked || b->locked)) b->DetectSingleInput();
  }
}

void SystemBlocks::BordersActivationAnyway(int num) {
  if (num < 0 || static_cast<std::size_t>(num) >= allBorders.size() || !allBorders[static_cast<std::size_t>(num)]) return;
  IndividualBlock* b = allBorders[static_cast<std::size_t>(num)];
  b->gameObject->SetActive(true);
  b->SetEnabled(true);
  if (b->borderColl) b->borderColl->SetEnabled(true);
  b->DetectSingleInput();
}

// Clears the lock of blocks 0 to 3, then hands over to the overlap test, which has the last word
// on the direction.
void SystemBlocks::ActivateSpecificBorder(int num) {
  if (num >= 0 && num <= 3 && static_cast<std::size_t>(num) < allBorders.size() && allBorders[static_cast<std::size_t>(num)]) {
    IndividualBlock* b = allBorders[static_cast<std::size_t>(num)];
    b->locked = false;
    b->isInside = true;
    b->moveInside = true;
  }
  BordersActivationAnyway(num);
}

}  // namespace inward
