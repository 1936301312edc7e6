#pragma once
// GameOverRole: what the play field calls on the game-over panel (GameOverPanel, found in the scene by
// this role: the table has no slot for it).
namespace inward {

class GameOverRole {
public:
  // Starts game over, once per game.
  virtual void RunGameOver() = 0;

protected:
  ~GameOverRole() = default;
};

}  // namespace inward
