#pragma once
// Waiting: stop game time for a number of real milliseconds, then resume it and run an action.
// Freeze returns at once; the rest happens on the main thread, on the timed-callback queue's real
// clock (sequence "Waiting.Freeze"), counted from the frame after the call: time scale 0 now,
// then time scale 1 and `invoke` once `wait` ms of real frames have passed.
#include <functional>

namespace inward {

class Component;

class Waiting {
public:
  static void Freeze(int wait);
  // With an `owner`, `invoke` is skipped when the owner is destroyed before the end; the time
  // scale goes back to 1 in any case.
  static void Freeze(int wait, std::function<void()> invoke, Component* owner = nullptr);
};

}  // namespace inward
