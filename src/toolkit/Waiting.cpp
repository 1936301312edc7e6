#include "toolkit/Waiting.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"
#include "platform/core/Ref.h"
#include "platform/core/TimedQueue.h"

namespace inward {

void Waiting::Freeze(int wait) { Freeze(wait, nullptr); }

void Waiting::Freeze(int wait, std::function<void()> invoke, Component* owner) {
  Time::SetTimeScale(0);
  // Not owned by `owner`: the game must get its time back even if the owner goes.
  Ref<Component> watched(owner);
  const bool owned = owner != nullptr;
  TimedQueue::Current()
      .Sequence("Waiting.Freeze", nullptr, TimedClock::Real)
      .Wait(static_cast<float>(std::max(0, wait)) / 1000.f)
      .Call([invoke = std::move(invoke), watched, owned] {
        Time::SetTimeScale(1);
        if (owned && (!watched || watched->IsDestroyed())) return;
        if (invoke) invoke();
      });
}

}  // namespace inward
