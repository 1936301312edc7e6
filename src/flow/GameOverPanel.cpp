#include "flow/GameOverPanel.h"

#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "game/REF.h"
#include "platform/core/GameObject.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"

namespace inward {

void GameOverPanel::RunGameOver() {
  if (lockedGameOver) return;
  lockedGameOver = true;
  if (!reference) reference = REF::Find();
  gameObject->SetActive(true);
  if (!reference) return;
  if (auto* grid = reference->Target<HexaGrid>(REF::hexaGrid)) grid->StartRoutine(grid->SetAllBricksEmptyAnimation(true));
  if (auto* gen = reference->Target<BricksGenerator>(REF::bricksGenerator)) gen->stopProcess = true;
  if (auto* nct = reference->Target<NewCenterThrow>(REF::centerThrow)) nct->SetEnabled(false);
  if (auto* borders = reference->Target<NewestBorderSystem>(REF::borderSystem)) borders->ResetMovement();
}

}  // namespace inward
