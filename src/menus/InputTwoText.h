#pragma once
// InputTwoText: one row of the high-score panel: `textA` on the left (place and name), `textB` on
// the right (the score). Either may be empty in a scene that leaves it out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiText.h"

namespace inward {

class InputTwoText : public Component {
public:
  Ref<UiText> textA;
  Ref<UiText> textB;
};

}  // namespace inward
