/*
 * Copies both views into strings the texts own, so callers may discard their buffers.
 */
#include "toolkit/InputTwoText.h"

#include <string>

namespace inward {

void InputTwoText::InputValues(std::string_view a, std::string_view b) {
  if (UiText* t = textA.Get()) t->text = std::string(a);
  if (UiText* t = textB.Get()) t->text = std::string(b);
}

}  // namespace inward
