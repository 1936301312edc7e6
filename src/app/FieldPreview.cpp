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
  for (;;) {
    gameOver->lockedGameOver = false;
    gameOver->gameObject->SetActive(false);
    generator->RestartStoredBlocks();
    generator->InputBlock();
    co_await WaitSeconds(stepSeconds);
    while (!gameOver->lockedGameOver) {
      co_await generator->SuperSingleProcess();
      co_await WaitSeconds(stepSeconds);
    }
    co_await WaitSeconds(restartSeconds);
    WS::crrentMode = !WS::crrentMode;
  }
}

}  // namespace inward
