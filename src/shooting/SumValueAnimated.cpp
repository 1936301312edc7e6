#include "shooting/SumValueAnimated.h"

#include <algorithm>
#include <climits>

#include "platform/io/Debug.h"

namespace inward {

void SumValueAnimated::FunctionValueAnimatedInt(int source, int target, int speed, std::function<void()> ev) {
  intActual = source;
  intTarget = target;
  intSpeed = speed;
  evnt = std::move(ev);
  activateInt = true;
  SetEnabled(true);
  if (intSpeed <= 0) {
    Debug::LogWarning("SUM VALUE ANIMATED: SPEED " + std::to_string(speed) + " NEVER REACHES THE TARGET; SET AT ONCE");
    Arrive();
  }
}

void SumValueAnimated::Arrive() {
  intActual = intTarget;
  if (evnt) evnt();
  activateInt = false;
  SetEnabled(false);
}

void SumValueAnimated::FixedUpdate() {
  if (!activateInt) return;
  // The event sees the step as counted, even past the target; only the int's own limit is kept.
  intActual = static_cast<int>(std::min<long long>(static_cast<long long>(intActual) + intSpeed, INT_MAX));
  if (evnt) evnt();
  if (intActual >= intTarget) Arrive();
}

}  // namespace inward
