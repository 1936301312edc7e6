#pragma once
// The world state: one static record of fields that every component reads and writes directly.
// It lives for the whole process; scene changes do not reset it.
//
// Three kinds of field: plain values (memory only unless a caller stores them), locked values
// (MezclaPtr, null until the game controller loads them when the game scene starts) and stored
// named values (Storing_FilePtr, the store's own records once loaded; the nine start as new
// empty records). The controller's scene start replaces the locks and named values with the
// stores' records, in the order its design gives; see Mezcla_Storing and Saving_StoringFile.
//
// Field names are the game's own, odd spellings included (`crrentMode`, `gamesPlayedeModeTime`):
// they are the names other code and the cloud copy use.
#include <cstdint>
#include <string_view>

#include "platform/math/Math.h"
#include "state/Mezcla.h"
#include "state/Storing_File.h"

namespace inward {

class WS {
public:
  static inline MezclaPtr lckScore;  // score of the running game; memory only
  static inline int lastScore = 0;   // -1 at the start of each game
  static inline MezclaPtr m1HighScoreSt;
  static inline MezclaPtr m1HighScoreNd;
  static inline MezclaPtr m1HighScoreRd;
  static inline MezclaPtr m2HighScoreSt;
  static inline MezclaPtr m2HighScoreNd;
  static inline MezclaPtr m2HighScoreRd;
  static inline MezclaPtr totalMovesModeTime;
  static inline MezclaPtr totalScoreModeTime;
  static inline MezclaPtr gamesPlayedeModeTime;  // sic
  static inline int reachBlockTime = 0;
  static inline int reachBlockTimeClassic = 0;
  static inline MezclaPtr totalMovesModeHits;
  static inline MezclaPtr totalScoreModeHits;
  static inline MezclaPtr gamesPlayedeModeHits;  // sic
  static inline int reachBlockHits = 0;
  static inline int reachBlockHitsClassic = 0;
  static inline Storing_FilePtr gameMoves = std::make_shared<Storing_File>();  // "strmv", int slot
  static inline bool crrentMode = false;  // sic; true: Time mode, false: Hits mode
  static inline int currentBlock = 0;     // 0 before the first block
  static inline bool tutorialMode = false;
  static inline int currentLevelSkip = 1;  // the starting block chosen on the menu
  static inline bool classicMode = false;  // never stored
  static inline MezclaPtr currentPlusBalls;
  static inline int totalBulletsReduceInt = 0;
  static inline int shooterColor = 0;
  // The launcher and ball colours. The leading underscores are the game's field names.
  static inline Color _ShooterColor{0, 0, 0, 0};
  static inline int bulletsColor = 0;
  static inline Color _BulletsColor{0, 0, 0, 0};
  // World tokens (bool slot): Time mode blocks 2, 4, 6, 8, then Hits mode blocks 2, 4, 6, 8.
  static inline Storing_FilePtr worldTokenA = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenB = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenC = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenD = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenW = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenX = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenY = std::make_shared<Storing_File>();
  static inline Storing_FilePtr worldTokenZ = std::make_shared<Storing_File>();

  // Statistics of the mode being played (Time fields when crrentMode, else Hits), changed in
  // memory; they reach the lock file at the next Saving of any stored lock. A field not loaded
  // yet (null) is left alone and logged by Mzc.
  static void AddingGame();
  static void AddingMove();
  // Adds `value` (decimal text, may be negative) to the mode's total score.
  static void AddingTotalScore(std::string_view value);

  // Puts every field back to its start value (what static initialisation gives): tests.
  static void ResetForTesting();
};

}  // namespace inward
