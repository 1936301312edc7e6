#pragma once
// GameClearedScript: the level-cleared panel, shown after blocks 2, 4, 6 and 8 of each mode. The
// generator offers every level advance to it (RunWhenCleared); the panel decides, records the
// milestone's world token, freezes the game for 1200 ms of real time and opens; the player's continue
// (Continue) starts the next level's building and closes the panel (ButtonSkip).
//
// This holds the decision, the tokens, the freeze and the open/close bookkeeping. The panel's lines,
// shapes and sounds belong to the level-cleared work and join this class; until a scene gives the
// panel a continue control, scenes leave it out and the generator builds the next level at once.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace inward {

class GameClearedScript : public Component {
public:
  std::vector<GameObject*> hide;          // hidden while the panel shows; entry 3 stays hidden after
  GameObject* buttonProgram = nullptr;    // the continue button
  int currentClearedValue = 0;            // milestone 0..7
  int waitspeed = 25;                     // fixed steps between revealed lines
  int shortSpeed = 11;                    // waitspeed when the milestone was seen before
  static inline bool cleanBordersFix = false;

  // False when the panel does not show (the caller then runs `finish` itself); true when it will,
  // and then the panel runs `finish` when the player continues.
  bool RunWhenCleared(int block, int skipLev, std::function<void()> finish);
  // The continue control's action: the next level's building, then ButtonSkip.
  void Continue();
  void ButtonSkip();
  bool IsOpen() const { return open; }

private:
  void Opening();
  std::function<void()> finishAction;
  bool open = false;
};

}  // namespace inward
