#pragma once
// ModePanelRole: what the game controller uses of a mode panel of the menu (NewModeComp): its start
// and scores buttons, and the refresh of its statistics whenever the menu shows.
namespace inward {

class Button;

class ModePanelRole {
public:
  virtual Button* StartButton() = 0;
  virtual Button* ScoresButton() = 0;
  virtual void MenuRefresh() = 0;

protected:
  ~ModePanelRole() = default;
};

}  // namespace inward
