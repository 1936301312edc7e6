#pragma once
// HeadsUpRole: what the play field calls on the heads-up display (slot 2, Corners).
#include <string>

namespace inward {

class HeadsUpRole {
public:
  // Adds a brick's score (decimal text) to the turn score and to the locked game score.
  virtual void ScoreBrick(const std::string& value) = 0;
  // The board's brick count on the display.
  virtual void TextBricks() = 0;
  // The launcher's balls per turn on the display.
  virtual void TextBallsAmmount() = 0;
  // The block banner and its level bonus.
  virtual void ShowBlockAndBonus() = 0;
  // The pause button shown or hidden (hidden while bricks step inward).
  virtual void ShowPause(bool on) = 0;

protected:
  ~HeadsUpRole() = default;
};

}  // namespace inward
