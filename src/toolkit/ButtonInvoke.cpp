/*
 * Hooks click sounds onto two groups of buttons at start and presses one back button on request.
 * The sounds all go through PlayMenu, which plays nothing once the channel is gone.
 */
#include "toolkit/ButtonInvoke.h"

#include "platform/core/GameObject.h"

namespace inward {

void ButtonInvoke::Start() {
  // The listeners hold a handle to this component: a click after it is gone plays nothing.
  Ref<ButtonInvoke> self(this);
  auto bind = [&](const std::vector<Ref<Button>>& buttons, int sound) {
    for (const auto& b : buttons) {
      if (Button* button = b.Get()) {
        button->onClick.AddListener([self, sound] {
          if (ButtonInvoke* invoke = self.Get()) invoke->PlayMenu(sound);
        });
      }
    }
  };
  bind(invokeButtonsSfx1, 0);
  bind(invokeButtonsSfx2, 1);
}

void ButtonInvoke::PlayMenu(int sound) {
  if (ChannelController* channel = menuSfx.Get()) channel->PlaySound(sound);
}

void ButtonInvoke::SoundEffectInvokingC() { PlayMenu(2); }

void ButtonInvoke::DetectBack() {
  for (const auto& b : goBackButtons) {
    Button* button = b.Get();
    if (button && button->gameObject->ActiveInHierarchy()) {
      button->Click();
      // Leaving after one click means a button that this click makes active is not pressed by the
      // same call.
      return;
    }
  }
}

}  // namespace inward
