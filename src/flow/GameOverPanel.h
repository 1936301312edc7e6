#pragma once
// GameOverPanel: ends a game. This holds the start of the game-over sequence that a brick reaching a
// danger cell triggers (the lock against a second run, emptying the board, stopping the generator,
// the launcher and the borders); the reveal, the top-three update and the way back to the menu
// belong to the game-flow work and join this class.
#include "game/GameOverRole.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace inward {

class REF;

class GameOverPanel : public Component, public GameOverRole {
public:
  bool lockedGameOver = false;  // true from RunGameOver until the panel has returned to the menu
  Ref<REF> reference;

  // Once per game (later calls while locked do nothing): shows the panel, empties the board with
  // the animation, sets the generator's stopProcess, disables the launcher, resets the borders.
  void RunGameOver() override;
};

}  // namespace inward
