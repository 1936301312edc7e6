#pragma once
// NewModeComp: one mode panel of the menu (mode 0 Time, 1 Hits): its start, scores and levels
// buttons and its statistics texts, rewritten by MenuRefresh whenever the menu shows. Pressing the
// start button selects the panel's mode before the game controller's own listener starts the game
// (the menu's swipe selects modes too).
#include <array>
#include <string>

#include "game/ModePanelRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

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
  Ref<GameObject> gradientMask;  // shown once the mode's four world tokens are collected
  std::string modeDescription;
  bool positive = false;  // set by anyone: refresh on the next frame

  Button* StartButton() override { return startButton.Get(); }
  Button* ScoresButton() override { return scoresButton.Get(); }
  void MenuRefresh() override;
  // Reads the stored starting block, advances it when `changing`, bounds it to the furthest block
  // reached in the current mode (wrapping), stores it and shows it.
  void ChoosingLevel(bool changing);

protected:
  void Start() override;
  void Update() override;
};

}  // namespace inward
