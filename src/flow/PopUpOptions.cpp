/*
 * Writes the offer line and the coin count through references that may be empty, in which case the
 * call changes nothing.
 */
#include "flow/PopUpOptions.h"

#include <string>

#include "platform/ui/UiText.h"

namespace inward {

void PopUpOptions::ChangeInfo(int value) {
  UiText* line = txt.Get();
  if (!line) return;
  // White comes before the switch, so a call after case 3 does not keep errorColor.
  line->color = Color::White();
  switch (value) {
    case 0: line->text = "Spend 2 coins and survive?"; break;
    case 1: line->text = "Spend 1 coin and survive?"; break;
    case 2: line->text = "Watch an Ad and survive?"; break;
    case 3:
      line->text = "Cannot connect to server...";
      line->color = errorColor;
      break;
    default: break;
  }
}

void PopUpOptions::Coins(int value) {
  if (UiText* count = coinTxt.Get()) count->text = "X" + std::to_string(value);
}

}  // namespace inward
