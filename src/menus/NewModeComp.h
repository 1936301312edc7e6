#pragma once
// NewModeComp: one mode panel of the menu (mode 0 Time, 1 Hits): its start, scores and levels
// buttons and its statistics texts, rewritten by MenuRefresh whenever the menu shows. The levels
// button steps the starting block through 1..the furthest block reached ("BLOCK n"); in the classic
// variant it is disabled and reads "CLASSIC". Pressing the start button selects the panel's mode
// before the game controller's own listener starts the game (the menu's swipe selects modes too).
#include <array>
#include <functional>
#include <string>

#include "game/ModePanelRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class Button;
class UiText;

class NewModeComp : public Component, public ModePanelRole {
public:
  Ref<Button> startButton, scoresButton, levelsButton;
  UiText* levelsText = nullptr;
  int mode = 0;  // 0 the Time panel, 1 the Hits panel
  // [0] description, [1] total moves, [2] best score, [3] total score, [4] games played,
  // [5] furthest block; any may be null.
  std::array<UiText*, 6> info{};
  Ref<GameObject> showClassic;   // the panel's classic-variant mark; not used by the logic
  Ref<GameObject> gradientMask;  // shown once the mode's four world tokens are collected
  std::string modeDescription;
  std::function<void()> updateLevelSkip;  // not used by the logic
  bool positive = false;  // set by anyone: refresh on the next frame
  // The levels caption's colour while the button works (set with levelsText); disabled, it dims.
  Color levelsTextColor = Color::White();

  Button* StartButton() override { return startButton.Get(); }
  Button* ScoresButton() override { return scoresButton.Get(); }
  void MenuRefresh() override;
  // Reads the stored starting block ("levelSkipSaved", default 1), advances it when `changing`,
  // bounds it to 1..the furthest block reached in the current mode (non-classic; wrapping: above
  // becomes 1, below becomes the furthest; 1 when none was reached), stores it, sets
  // currentLevelSkip and shows "BLOCK n".
  void ChoosingLevel(bool changing);

protected:
  void Start() override;
  void Update() override;
};

}  // namespace inward
