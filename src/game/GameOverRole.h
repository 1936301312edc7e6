#pragma once
// GameOverRole: what the play field calls on the game-over panel (GameOverPanel, found in the scene by
// this role: the table has no slot for it).
namespace inward {

class GameOverRole {
public:
  // Starts game over, once per game.
  virtual void RunGameOver() = 0;
  // The top-three update, called at every new block and at game over.
  virtual void InputHighScores() = 0;

protected:
  ~GameOverRole() = default;
};

}  // namespace inward
