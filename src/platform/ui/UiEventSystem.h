#pragma once
// UiEventSystem: turns the pointer into button presses and clicks, once a frame in the input phase
// (after Input has taken this frame's events, before any Update), so widgets know their state
// before they are drawn.
//
// A pointer lands on the topmost graphic with raycastTarget under it (root canvases from the top
// one down, inside one the last drawn first); the button it goes to is the nearest enabled Button
// on that graphic's object or its parents. Press and release are matched on that button: see
// Button. Made by the first Button that wakes.
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/core/Ref.h"

namespace inward {

class Button;
class UiGraphic;

class UiEventSystem : public EngineService {
public:
  explicit UiEventSystem(Engine& engine);

  static UiEventSystem& Current();

  // The button under the pointer this frame; null when none.
  Button* Hovered() const { return hovered.Get(); }
  // The button the pointer went down on and is still held over or away from; null when none.
  Button* Pressed() const { return pressed.Get(); }

  // The topmost raycast-target graphic under a screen point, or null.
  UiGraphic* RaycastGraphic(Vector2 screen) const;
  // The button a press at this point would go to, or null.
  Button* ButtonAt(Vector2 screen) const;
  // Whether the pointer is over any raycast-target graphic (the game ignores world taps there).
  bool IsPointerOverUi() const;

  void OnInput() override;

private:
  Engine& engine;
  Ref<Button> hovered;
  Ref<Button> pressed;
};

}  // namespace inward
