#pragma once
// PopUpOptions: the continue offer's panel: one line naming the offer and a coin count. Nothing in
// the game opens it; the scene's controls call it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class UiText;

class PopUpOptions : public Component {
public:
  Ref<UiText> coinTxt;  // may be empty
  Ref<UiText> txt;      // may be empty

  static constexpr Color errorColor{0.8f, 0.15f, 0.15f, 1};

  // txt turns white, then: 0 "Spend 2 coins and survive?", 1 "Spend 1 coin and survive?",
  // 2 "Watch an Ad and survive?", 3 "Cannot connect to server..." in errorColor; any other value
  // leaves the text as it was (white).
  void ChangeInfo(int value);
  // coinTxt = "X" + value.
  void Coins(int value);
};

}  // namespace inward
