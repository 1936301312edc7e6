#pragma once
// LoadLevelFast: what a button binds to load a scene at once (at the end of this frame), not
// asynchronously: the tutorial's way back to the loading scene, the options' tutorial replay.
//
//   button->onClick.AddListener([fast] { fast->LoadLevelInt(0); });
#include "platform/core/Component.h"

namespace inward {

class LoadLevelFast : public Component {
public:
  // An index no scene holds is logged and ignored.
  void LoadLevelInt(int value);
};

}  // namespace inward
