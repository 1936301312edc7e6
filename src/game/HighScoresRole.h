#pragma once
// HighScoresRole: what the game controller uses of the high-score panel: its exit button, its
// background coloured for a mode, and loading (and uploading) that mode's scores.
namespace inward {

class Button;

class HighScoresRole {
public:
  virtual Button* ExitButton() = 0;
  // Background in the mode's colour: true Time, false Hits.
  virtual void ColorForMode(bool timeMode) = 0;
  virtual void LoadAndUploadHomeScores(bool timeMode) = 0;

protected:
  ~HighScoresRole() = default;
};

}  // namespace inward
