#pragma once
// ChangeHowToImagePosition: the how-to-play toggle. The scene object "HowToPlay" holds two child
// images, the game's rules first and the menu's second; the one at +102 (anchored vertical
// position) is the one in view, the other waits at -102 (out of view in the menu's layout).
// `mode` is shared by the whole run: true shows the menu's image, false the game's.
//
//   helpButton->onClick.AddListener([t] { t->SetTutorial(); });
#include "platform/core/Component.h"

namespace inward {

class ChangeHowToImagePosition : public Component {
public:
  static inline bool mode = true;
  int hackingCheat = 0;  // not used by the logic

  // Toggles `mode`: from true to false with SetImageGame, from false to true with SetImageMenu.
  void SetTutorial();
  // First child at +102, second at -102 (horizontal places kept).
  void SetImageGame();
  // First child at -102, second at +102.
  void SetImageMenu();

protected:
  // A scene made again in the same run shows the image the run's `mode` says.
  void Start() override;

private:
  static void Place(float first, float second);
};

}  // namespace inward
