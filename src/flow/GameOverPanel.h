#pragma once
// GameOverPanel: ends a game. A brick reaching a danger cell, or the pause menu's quit, calls
// RunGameOver (once per game): the running score goes into the mode's top-three table, analytics
// and achievements are reported, the board empties, and the result is revealed in stages of
// `waitPower` fixed steps: caption, place line, the big score counting up while ball upgrades are
// earned ("+"), the colours unlocked for the block reached. The exit button then returns to the
// menu, opening the high-score panel when the score made the table. The ball set also calls the
// top-three update (InputHighScores) at every new block, so the table follows the running game.
//
// The scene content (texts, buttons, slider, animators, the count-up's thresholds and durations)
// comes from the scene builder (app/scenes/GameOverBuilder).
//
// Beyond the design's sequence:
//   - The lock of RunGameOver is released when the panel is hidden before it has returned to the
//     menu (the sequence dies with the panel's routines), or when the sequence cannot start (the
//     panel sits under an inactive parent): a lock left behind would swallow every later game over,
//     and the game could never end again.
//   - The count-up never shows or upgrades for more than the final score (the timer's last
//     progress can pass 1).
//   - The upgrade check awards a level once: the level it read is kept even when the locked value
//     does not take it (a failed store would otherwise award it again at every step); and only a
//     higher level shows a "+" and plays the upgrade sound.
//   - The heads-up display hidden at the start comes back when the panel is hidden by anything but
//     the way back to the menu (a session that starts the next game at once); the way back hands
//     it to the game controller, which shows it with the game.
//   - Without the menu controller (slot 1) there is no upgrade arithmetic, so the stored upgrade
//     level is left alone instead of being set from an empty answer.
#include <array>
#include <string>
#include <vector>

#include "game/ColorsAndName.h"
#include "game/GameOverRole.h"
#include "game/IntVectors.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class AudioMixerGroup;
class Button;
class ColorSwift_v003;
class MenuControlRole;
class REF;
class UiImage;
class UiText;

class GameOverPanel : public Component, public GameOverRole {
public:
  // Place of the last game's score in its table: 1, 2 or 3, 0 when not placed.
  static inline int highScoreValue = 0;
  // The top-three update's work list; holds the sorted table (and the game's entry) after it.
  static inline std::vector<int> arranging;

  int targetScoreValue = 0;
  float multiplier = 0.5f;         // not read
  int waitPower = 25;              // fixed steps between reveal stages
  float scoreYPositionFail = 4.2f; // local height of the big score when it did not place
  float scoreYPosition = -18.9f;   // local height of the big score when it placed
  bool testing = false;            // not read
  std::array<int, 12> waitingList{};        // count-up thresholds, ascending
  std::array<float, 13> waitingDuration{};  // count-up durations, seconds
  std::vector<AudioMixerGroup*> changingMixers;  // [1] while counting, [0] at the end
  Ref<REF> reference;
  UiText* score = nullptr;         // the caption
  UiText* highScore = nullptr;     // the place line
  UiText* actualScore = nullptr;   // the big score
  UiText* unlockedText = nullptr;  // the unlock list
  Button* exitButton = nullptr;
  Button* skippingButton = nullptr;
  UiText* showBulletsIncrement = nullptr;  // a "+" per ball upgrade earned
  UiImage* sliderBulletsIncrement = nullptr;  // progress to the next upgrade (filled image)
  // The colour animators of the caption, place line, big score and unlock list.
  ColorSwift_v003* scoreColors = nullptr;
  ColorSwift_v003* highScoreColors = nullptr;
  ColorSwift_v003* actualScoreColors = nullptr;
  ColorSwift_v003* unlockedColors = nullptr;
  // The unlock list's font sizes: the list, and the faint "Skip" hint.
  float unlockedFontSize = 12;
  float skipFontSize = 8;
  bool lockedGameOver = false;
  bool showScores = false;
  bool skipping = false;
  bool unlocked = false;
  int currentScore = 0;
  int plusBalls = 0;
  MenuControlRole* nmc = nullptr;

  void RunGameOver() override;
  // The top-three update of the current mode's table (touches only the world state and the locks).
  void InputHighScores() override;
  static void TopThreeUpdate();
  void DetectHighScoreValue();
  Routine StartGameOver();
  Routine writingScore();
  // Fill of the upgrade slider for `inputScore`; the menu controller's (x, y, z).
  Vector3Int SliderOperation(int inputScore);
  void ReadyShow(bool value);
  void ColorsUnlocking();
  void SingleColorUnlock(const ColorsAndName& can);
  void GoingToMenu();
  void InitiateMenu();
  Routine GoToMenu();

  // The program is quitting. A running game over gives what it has left to give (the table, the
  // colour unlocks, the ball upgrade for the whole score) at once; without one, a game that
  // scored is recorded as its game over would record it, with nothing shown. Writes through the
  // stores as the sequence does; the caller writes them whole afterwards.
  void RecordAtQuit();

  // The count-up's duration for `score` by waitingList / waitingDuration (0.001 s when no rule
  // applies).
  float CountUpDuration(int score) const;
  // Running the reveal or the count-up (for the bot and tests).
  bool InSequence() const { return sequence.IsRunning() || counting.IsRunning(); }

protected:
  void Start() override;
  void OnDisable() override;

private:
  void UpgradeCheck(int value);
  void BindNmc();
  // Analytics and achievements of a game that ended with `finalScore`.
  static void ReportResult(int finalScore);
  // The table's update and the unlocks with the upgrade arithmetic: each runs once a game over.
  void RecordTable();
  void RecordUnlocks();
  bool tableRecorded = false, unlocksRecorded = false;
  RoutineHandle sequence, counting, leaving;
  Ref<GameObject> hiddenHud;     // the display this game over hid
  bool returningToMenu = false;  // the panel is being hidden by GoToMenu
};

}  // namespace inward
