#pragma once
// NewestBorderSystem: the two blockers above and below the board. After every turn it looks through
// detection colliders whether the zone beyond a blocker's next stage is free of bricks and, if so,
// moves that blocker one stage (two at most per blocker, one move per turn). Balls meet the blockers
// through ordinary contacts.
//
// SystemBlocks / IndividualBlock: wall segments that slide into the play area or out of it depending
// on whether other colliders overlap them; the scene triggers them.
#include <array>
#include <vector>

#include "game/BordersRole.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace inward {

class BoxCollider2D;
class Collider2D;
class RectTransform;
class SystemBlocks;

class NewestBorderSystem : public Component, public BordersRole {
public:
  std::array<Collider2D*, 2> collidersDown{};  // 0 examined before the lower blocker's first move, 1 before its second
  std::array<Collider2D*, 2> collidersUp{};
  Transform* blockerDown = nullptr;
  Transform* blockerUp = nullptr;
  std::vector<float> positionsY{0, 0, 0};  // offsets: at rest, after one move, after two
  int movedDown = 0;
  int movedUp = 0;

  void EnablingColliders(bool value) override;
  // Both blockers back to stage 0, at (0, -positionsY[0], 5) and (0, positionsY[0], 5).
  void ResetMovement() override;
  // After a turn: zones on, two fixed steps, then at most one move, the less advanced side first.
  Routine BordersDetection();
  void StartBordersDetection() override { StartRoutine(BordersDetection()); }
  // Moves the upper (true) or lower blocker one stage when its next zone holds no brick.
  bool WallMovement(bool upOrDown);
  // Some grid cell touching the collider holds a brick.
  bool ColliderhasSomething(Collider2D* collider) const;

protected:
  void Awake() override;
};

class IndividualBlock : public Component {
public:
  bool locked = false;
  bool moveInside = false;  // sliding
  bool isInside = false;    // the slide's target is inside
  float outPos = 0;         // the moving part's offset when outside
  float movementValue = 1;  // slide speed
  RectTransform* rt = nullptr;
  BoxCollider2D* borderColl = nullptr;
  SystemBlocks* parent = nullptr;

  void BorderActivation();
  void MovingIn();
  void MovingOut();
  void DetectSingleInput();
  // Colliders overlapping the box made 80 units taller, not counting objects on layer 11.
  int GetCollisionAmmount(BoxCollider2D* box);

protected:
  void Awake() override;

private:
  void SlideTowards(float targetY, bool outside);
};

class SystemBlocks : public Component {
public:
  std::vector<IndividualBlock*> allBorders;
  bool enableAutomatic = true;

  void SetAllTo(bool value);
  void BordersActivation();
  void BordersActivationAnyway(int num);
  void ActivateSpecificBorder(int num);
  bool DetectLockedBorders() const;

protected:
  void Start() override;
  void Update() override;
};

}  // namespace inward
