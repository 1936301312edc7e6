#pragma once
// InputTwoText: one row of two texts (a board line: left and right), filled in together.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiText.h"

namespace inward {

class InputTwoText : public Component {
public:
  Ref<UiText> textA;  // left
  Ref<UiText> textB;  // right

  // textA shows `a`, textB shows `b`; a text that is not set (or gone) is skipped.
  void InputValues(std::string_view a, std::string_view b);
};

}  // namespace inward
