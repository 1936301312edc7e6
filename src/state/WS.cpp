/*
 * Holds the operations on the shared static state: counters for games, moves and score, and a full
 * reset. Each counter call picks its Time or Hits field from crrentMode at that moment, so the
 * mode must be set before counting.
 */
#include "state/WS.h"

#include "state/Mzc.h"

namespace inward {

// The amount is passed as decimal text, the form OperationPlusInt takes here.
void WS::AddingGame() { Mzc::OperationPlusInt(crrentMode ? gamesPlayedeModeTime : gamesPlayedeModeHits, "1"); }

void WS::AddingMove() { Mzc::OperationPlusInt(crrentMode ? totalMovesModeTime : totalMovesModeHits, "1"); }

void WS::AddingTotalScore(std::string_view value) {
  Mzc::OperationPlusInt(crrentMode ? totalScoreModeTime : totalScoreModeHits, value);
}

void WS::ResetForTesting() {
  // The loop runs over addresses so that the static fields themselves are cleared, not copies of
  // the handles.
  for (MezclaPtr* lock : {&lckScore, &m1HighScoreSt, &m1HighScoreNd, &m1HighScoreRd, &m2HighScoreSt, &m2HighScoreNd,
                          &m2HighScoreRd, &totalMovesModeTime, &totalScoreModeTime, &gamesPlayedeModeTime,
                          &totalMovesModeHits, &totalScoreModeHits, &gamesPlayedeModeHits, &currentPlusBalls}) {
    lock->reset();
  }
  // These get new empty records, not null, as their initialisers give. A handle kept elsewhere
  // still points to the old record and no longer follows the field.
  for (Storing_FilePtr* named : {&gameMoves, &worldTokenA, &worldTokenB, &worldTokenC, &worldTokenD, &worldTokenW,
                                 &worldTokenX, &worldTokenY, &worldTokenZ}) {
    *named = std::make_shared<Storing_File>();
  }
  lastScore = 0;
  reachBlockTime = reachBlockTimeClassic = reachBlockHits = reachBlockHitsClassic = 0;
  crrentMode = false;
  currentBlock = 0;
  tutorialMode = false;
  currentLevelSkip = 1;
  classicMode = false;
  totalBulletsReduceInt = 0;
  shooterColor = bulletsColor = 0;
  _ShooterColor = _BulletsColor = Color{0, 0, 0, 0};
}

}  // namespace inward
