/*
 * Moves two sibling images vertically so that one of them is in view, driven by a flag that
 * outlives the component. Start and the toggle both end in Place, which looks the holder up again
 * on each call and keeps no reference.
 */
#include "menus/ChangeHowToImagePosition.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/ui/RectTransform.h"

namespace inward {

void ChangeHowToImagePosition::Start() {
  if (mode) SetImageMenu();
  else SetImageGame();
}

void ChangeHowToImagePosition::SetTutorial() {
  if (mode) {
    mode = false;
    SetImageGame();
  } else {
    mode = true;
    SetImageMenu();
  }
}

void ChangeHowToImagePosition::SetImageGame() { Place(102, -102); }
void ChangeHowToImagePosition::SetImageMenu() { Place(-102, 102); }

void ChangeHowToImagePosition::Place(float first, float second) {
  GameObject* holder = Engine::Current().ActiveScene().FindObjectByName("HowToPlay", true);
  // Children past the second are allowed and stay where they are.
  if (!holder || holder->ChildCount() < 2) {
    Debug::LogError("HOWTOPLAY OBJECT WITH TWO IMAGES NOT FOUND");
    return;
  }
  const float y[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    auto* rt = holder->Children()[static_cast<size_t>(i)]->GetComponent<RectTransform>();
    if (!rt) continue;
    rt->anchoredPosition.y = y[i];
  }
}

}  // namespace inward
