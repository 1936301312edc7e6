#pragma once
// ButtonInvoke: gives menu buttons their click sounds and presses the active back button.
// At Start every button of `invokeButtonsSfx1` gets a listener playing `menuSfx` sound 0, every
// button of `invokeButtonsSfx2` one playing sound 1 (added after the button's own listeners, so the
// sound follows the action). Buttons or the channel gone by then are skipped.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "toolkit/ChannelController.h"

namespace inward {

class ButtonInvoke : public Component {
public:
  Ref<ChannelController> menuSfx;
  std::vector<Ref<Button>> invokeButtonsSfx1;
  std::vector<Ref<Button>> invokeButtonsSfx2;
  std::vector<Ref<Button>> goBackButtons;

  // `menuSfx` sound 2.
  void SoundEffectInvokingC();
  // Clicks the first button of `goBackButtons` whose object is active in the scene (the device's
  // back key). Nothing when none is.
  void DetectBack();

protected:
  void Start() override;

private:
  void PlayMenu(int sound);
};

}  // namespace inward
