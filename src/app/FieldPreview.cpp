#include "app/FieldPreview.h"

#include "field/BricksGenerator.h"
#include "flow/GameOverPanel.h"
#include "platform/core/GameObject.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward {

void FieldPreview::Start() {
  if (!generator || !gameOver) return;
  StartRoutine(Play());
}

Routine FieldPreview::Play() {
  // In-memory locks under throwaway phrases: the preview must never touch the player's lock store.
  WS::lckScore = Mzc::GenerateLock("0", "preview-score");
  WS::currentPlusBalls = Mzc::GenerateLock("0", "preview-balls");
  WS::totalScoreModeTime = Mzc::GenerateLock("0", "preview-total-time");
  WS::totalScoreModeHits = Mzc::GenerateLock("0", "preview-total-hits");
  WS::crrentMode = true;
  co_await NextFrame();  // the board empties itself in its first frame
  const auto gone = [this] { return !generator || !gameOver; };
  while (!gone()) {
    gameOver->lockedGameOver = false;
    gameOver->gameObject->SetActive(false);
    generator->RestartStoredBlocks();
    generator->InputBlock();
    co_await WaitSeconds(stepSeconds);
    while (!gone() && !gameOver->lockedGameOver) {
      // The step runs as the generator's own routine, so it stops with the generator.
      co_await generator->StartRoutine(generator->SuperSingleProcess());
      if (gone()) break;
      co_await WaitSeconds(stepSeconds);
    }
    co_await WaitSeconds(restartSeconds);
    WS::crrentMode = !WS::crrentMode;
  }
}

}  // namespace inward
