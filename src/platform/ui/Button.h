#pragma once
// Button: runs its click listeners when the pointer is pressed and released over it, or when code
// calls Click(). Behaviour is kept apart from drawing: the event system works out hover and press
// from this frame's input (in the input phase, before Update), and the button's target graphic
// (by default a UiGraphic on the same object) draws with the tint of that state.
//
// A pointer click needs the press and the release both to land on this button (the topmost
// raycast-target graphic under the pointer belongs to it or to a child of it), with the button
// active, enabled and interactable at the release. A non-interactable button still catches the
// pointer, so what lies below it is not clicked either.
//
// Each button is known by its object's name: Button::FindByName("StartTime")->Click() is how
// the headless bot and the tests press one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/Ref.h"

namespace inward {

class UiGraphic;

// The click actions of a button. Listeners added while it runs wait for the next click.
class ButtonClickedEvent {
public:
  void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners.size()); }
  void Invoke();

private:
  std::vector<std::function<void()>> listeners;
};

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
public:
  ~Button() override;

  ButtonClickedEvent onClick;
  bool interactable = true;
  ColorBlock colors;

  // The graphic that shows this button's state; null clears it.
  void SetTargetGraphic(UiGraphic* graphic);
  UiGraphic* TargetGraphic() const { return targetGraphic.Get(); }

  SelectionState CurrentState() const;
  Color CurrentTint() const;

  // Runs the listeners as a click would: only when active, enabled and interactable. Returns
  // whether they ran.
  bool Click();
  // The stable name the bot and tests use: the object's name.
  const std::string& Name() const;

  // The first button (hierarchy order, active scene then the persistent objects) whose object has
  // this name; null when none. Inactive ones only with includeInactive.
  static Button* FindByName(std::string_view name, bool includeInactive = false);
  // Finds it and clicks it; false when there is none or it did not run.
  static bool ClickByName(std::string_view name);

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

private:
  void ChooseDefaultGraphic();
  Ref<UiGraphic> targetGraphic;
  bool targetChosen = false;
};

}  // namespace inward
