#pragma once
// SumValueAnimated: counts a whole number up to a target, one step of `intSpeed` every fixed step,
// calling `evnt` after each change (score count-ups). Reaching or passing the target sets it
// exactly, calls `evnt` once more and disables the component. A speed of 0 or less would never
// arrive: the count then jumps to the target at once (logged).
#include <functional>

#include "platform/core/Component.h"

namespace inward {

class SumValueAnimated : public Component {
public:
  bool activateInt = false;
  bool activateFloat = false;
  int intActual = 0;
  int intTarget = 0;
  int intSpeed = 1;
  std::function<void()> evnt;

  void FunctionValueAnimatedInt(int source, int target, int speed, std::function<void()> ev);

protected:
  void FixedUpdate() override;

private:
  void Arrive();
};

}  // namespace inward
