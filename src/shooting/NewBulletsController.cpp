#include "shooting/NewBulletsController.h"

#include "game/REF.h"
#include "shooting/NewCenterThrow.h"

namespace inward {

void NewBulletsController::Awake() {
  if (!reference) reference = REF::Find();
  if (reference) nct = reference->Target<NewCenterThrow>(REF::centerThrow);
}

void NewBulletsController::ActivateGravity(bool value) {
  // The pool's balls take the movement kind here once the ball pool exists.
  (void)value;
}

Routine NewBulletsController::FinishAndEnable(int currentLevel) {
  (void)currentLevel;
  for (int i = 0; i < 4; ++i) co_await WaitFixedStep();
  if (!nct && reference) nct = reference->Target<NewCenterThrow>(REF::centerThrow);
  if (nct) nct->isShooting = false;
  lockCoroutine = false;
}

}  // namespace inward
