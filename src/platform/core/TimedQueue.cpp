/*
 * Drives the named sequences from two engine phases: OnFixedStep runs those that are counting down
 * fixed steps, OnAfterUpdate runs the others on frame time. Cancelling only marks a sequence as
 * ended; RemoveEnded erases it after a pass, so the list never shrinks under a running loop.
 */
#include "platform/core/TimedQueue.h"

#include <algorithm>

namespace inward {

TimedQueue& TimedQueue::Current() { return Engine::Current().Service<TimedQueue>(); }

TimedSequence& TimedQueue::Sequence(std::string name, Component* owner, TimedClock clock) {
  sequences.push_back(std::make_shared<TimedSequence>(std::move(name), owner, clock, engine.time.frameCount));
  return *sequences.back();
}

int TimedQueue::Reset(std::string_view name) {
  int n = 0;
  for (auto& s : sequences) {
    // Cancelled sequences stay listed until the next RemoveEnded, so without the IsActive test a
    // second Reset would count them again.
    if (s->IsActive() && s->Name() == name) {
      s->Cancel();
      ++n;
    }
  }
  return n;
}

void TimedQueue::ResetAll() {
  for (auto& s : sequences) s->Cancel();
}

void TimedQueue::Pause(std::string_view name) {
  for (auto& s : sequences) {
    if (s->Name() == name) s->Pause();
  }
}

void TimedQueue::Resume(std::string_view name) {
  for (auto& s : sequences) {
    if (s->Name() == name) s->Resume();
  }
}

bool TimedQueue::IsActive(std::string_view name) const {
  return std::any_of(sequences.begin(), sequences.end(),
                     [&](const auto& s) { return s->IsActive() && s->Name() == name; });
}

std::size_t TimedQueue::Count() const {
  return static_cast<std::size_t>(std::count_if(sequences.begin(), sequences.end(), [](const auto& s) { return s->IsActive(); }));
}

void TimedQueue::OnFixedStep() {
  const GameTime& t = engine.time;
  // Index loop: callbacks may add sequences (they wait for their own first tick).
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    // The copied pointer keeps the sequence reachable when a callback adds another and the vector
    // reallocates.
    std::shared_ptr<TimedSequence> s = sequences[i];
    if (!s->IsActive() || s->IsPaused() || s->fixedStepsToWait <= 0) continue;
    // With a count of 2, the first step lowers it to 1 and moves on; the second reaches 0 and runs
    // the pass.
    if (--s->fixedStepsToWait > 0) continue;
    s->skipFramePhaseOf = t.frameCount;  // this frame's time is counted by this pass
    s->Run(t.fixedDeltaTime);
  }
  RemoveEnded();
}

void TimedQueue::OnAfterUpdate() {
  const GameTime& t = engine.time;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    std::shared_ptr<TimedSequence> s = sequences[i];
    if (!s->IsActive() || s->IsPaused() || s->fixedStepsToWait > 0) continue;
    if (s->skipFramePhaseOf == t.frameCount) continue;
    // The budget stays 0 in the frame of creation, so calls and zero waits run but no timed step
    // advances. Later frames add the carry: 0.02 s with 0.005 s carried gives 0.025 s.
    double budget = 0;
    if (t.frameCount > s->createdFrame) {
      budget = s->Clock() == TimedClock::Game ? static_cast<double>(t.deltaTime) : static_cast<double>(t.unscaledDeltaTime);
      budget += s->carry;
    }
    s->Run(budget);
  }
  RemoveEnded();
}

void TimedQueue::RemoveEnded() {
  std::erase_if(sequences, [](const auto& s) { return !s->IsActive(); });
}

}  // namespace inward
