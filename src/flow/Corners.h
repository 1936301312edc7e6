#pragma once
// Corners: the in-game heads-up display (slot 2) and the pause. It shows the game score, the score
// of the turn in progress, the balls per turn, the bricks on the board and the block banner, keeps
// the classic variant's score-reduction total, and runs pause, resume and quit.
//
// What the scene gives it (HudBuilder makes all of it on a screen-space canvas):
//   texts      score (a decimal number from the start: quitting reads it), inputScore (with an
//              AnitransformLight_v003 that LockAnimation(0) restarts at every brick), showBlock
//              (with a ColorAnimator_v003 whose end hides it), ballsText, bricksText; score may
//              carry a ColorSwift_v003 that flashes when a turn's points land
//   buttons    pause, unpause, quit (bound at Start)
//   pausePanel shown while paused; its first child (the title and the buttons) hides during the
//              quit delay so nothing can be pressed twice
// Missing pieces are skipped: every operation works on what is there.
//
// Time: the turn score folds in 0.6 s of game time after the banner; the pause crawls at 0.0012;
// the quit delay is 0.64 s at time scale 1.
//
// Auto-pause: when the window loses focus or is minimised (Input::FocusLostThisFrame) while a game
// is played, the display pauses by itself. "Played" means this object is active, the pause button
// is shown and can be pressed, no game over is running, nothing is paused or quitting, and the time
// scale is 1 (no freeze or dialog holds the game). Focus lost while the pause button is hidden (the
// inward step, a rebuild) pauses as soon as it is back; a game over in between drops it.
#include <string>

#include "game/HeadsUpRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "state/Storing_File.h"

namespace inward {

class Button;
class GameOverPanel;
class REF;
class UiText;

class Corners : public Component, public HeadsUpRole {
public:
  Ref<REF> reference;
  Ref<UiText> score;
  Ref<UiText> inputScore;  // shown only while a turn scores
  Ref<UiText> showBlock;   // "BLOCK " and the block
  Ref<Button> pause, unpause, quit;
  Ref<GameObject> pausePanel;
  Ref<UiText> ballsText;
  Ref<UiText> bricksText;
  int animationTimes = 6;     // plays of the banner's colour animation
  std::string scoreTemp = "0";  // the turn score as text
  static inline Storing_FilePtr scoreReduceTotal;  // "red_uce": the classic variant's reduction total

  // Adds a brick's score (decimal text) to the turn score and to the locked game score; the turn
  // score shows "D4" and pops.
  void ScoreBrick(const std::string& value) override;
  // Folds the turn score into the game score display and the mode's total; in the classic variant
  // adds the turn's reduction to scoreReduceTotal and saves it.
  void ScoreImplemented() override;
  // bricksText = the board's full cells, three digits at least.
  void TextBricks() override;
  // ballsText = the launcher's balls per turn, three digits at least.
  void TextBallsAmmount() override;
  // The block banner; from block 2 on, a level bonus of 100 when a single level was advanced; the
  // turn score is folded in 0.6 s later.
  void ShowBlockAndBonus() override;
  // The pause button shown or hidden (hidden while bricks step inward).
  void ShowPause(bool on) override;

  // Time scale 0.0012, the banner and the pause panel shown, animated backgrounds off, the launcher
  // deaf.
  void Pause();
  // Time scale 1, banner and panel hidden, animated backgrounds on, the launcher listens again.
  void Unpause();
  // Leaves the paused game: after 0.64 s the board empties and, with a score of 0 or less, the
  // menu shows; otherwise the game-over sequence runs. A second start while one runs does nothing.
  Routine PauseQuit();

  bool IsPaused() const;
  bool IsQuitting() const { return quitting; }

  // The ceil(t - x t) that a classic turn of score t adds to the reduction total at ball-upgrade
  // level `plusBalls` (x = 0.049 per level up to 20 levels, 1 from the 21st).
  static int ClassicReduction(int turnScore, int plusBalls);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

private:
  bool CanAutoPause() const;
  // The controller's game-over panel, else the scene's; null when there is none.
  GameOverPanel* FindGameOver() const;
  bool GameOverRunning() const;
  bool quitting = false;
  bool autoPausePending = false;
};

}  // namespace inward
