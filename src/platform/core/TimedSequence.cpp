/*
 * Plays a list of steps against a budget of seconds handed in on each tick. The builder calls
 * append steps; Run works through them from the current index, spending the budget until it is
 * used up, a loop has had its one call, or the sequence ends or is paused. What a step has used so
 * far lives in members, so the next tick picks up in the middle of a wait or pass.
 */
#include "platform/core/TimedSequence.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace inward {

TimedSequence::TimedSequence(std::string name, Component* owner, TimedClock clock, std::uint64_t createdFrame)
    : name(std::move(name)), owner(owner), hasOwner(owner != nullptr), clock(clock), createdFrame(createdFrame) {}

TimedSequence& TimedSequence::Wait(float seconds) {
  Step s;
  s.kind = StepKind::Wait;
  s.seconds = std::max(0.f, seconds);
  steps.push_back(std::move(s));
  return *this;
}

TimedSequence& TimedSequence::Call(std::function<void()> action) {
  Step s;
  s.kind = StepKind::Call;
  s.action = std::move(action);
  steps.push_back(std::move(s));
  return *this;
}

TimedSequence& TimedSequence::AddLoop(std::function<float()> durationOf, float seconds, Progress progress, int passes) {
  Step s;
  s.kind = StepKind::Loop;
  s.durationOf = std::move(durationOf);
  s.seconds = seconds;
  s.progress = std::move(progress);
  // Negative counts other than forever become 0, and Run skips a loop of 0 passes.
  s.passes = passes == forever ? forever : std::max(0, passes);
  steps.push_back(std::move(s));
  return *this;
}

namespace {
float Eased(const TimedSequence::Ease& ease, float t) { return ease ? ease(t) : t; }
}  // namespace

TimedSequence& TimedSequence::Tween(float from, float to, float seconds, Ease ease, std::function<void(float)> apply) {
  return Loop(seconds, [=](float t) {
    if (apply) apply(Mathf::LerpUnclamped(from, to, Eased(ease, t)));
  });
}

TimedSequence& TimedSequence::Tween(Vector3 from, Vector3 to, float seconds, Ease ease, std::function<void(Vector3)> apply) {
  return Loop(seconds, [=](float t) {
    if (apply) apply(Vector3::Lerp(from, to, Eased(ease, t)));
  });
}

TimedSequence& TimedSequence::Tween(Color from, Color to, float seconds, Ease ease, std::function<void(Color)> apply) {
  return Loop(seconds, [=](float t) {
    if (apply) apply(Color::Lerp(from, to, Eased(ease, t)));
  });
}

TimedSequence& TimedSequence::Repeat(int r) {
  // At least one round is played, so Repeat(0) acts like Repeat(1).
  rounds = r == forever ? forever : std::max(1, r);
  return *this;
}

bool TimedSequence::OwnerGone() const {
  // The flag tells a sequence made without an owner, which runs on, from one whose owner reference
  // has gone null, which must end.
  if (!hasOwner) return false;
  Component* c = owner.Get();
  return !c || c->IsDestroyed() || (c->gameObject && c->gameObject->IsDestroyed());
}

// All steps share these fields, so this has to run whenever the index moves; a leftover `waited`
// would shorten the next wait.
void TimedSequence::ResetStepState() {
  waited = 0;
  loopStarted = false;
  loopT = 0;
  passesDone = 0;
}

void TimedSequence::Run(double budget) {
  bool loopCalledThisTick = false;
  bool progressedThisTick = false;
  int wraps = 0;
  // OnAfterUpdate has already added the carry to the budget, so keeping it would count that time
  // twice.
  carry = 0;
  while (!ended) {
    if (paused) {  // paused from a callback: the rest of this tick does not count
      carry = 0;
      return;
    }
    // Checked again before every step, because the callback just run may have destroyed the owner.
    if (OwnerGone()) {
      ended = true;
      return;
    }
    if (index >= steps.size()) {
      ++roundsDone;
      if (rounds != forever && roundsDone >= rounds) {
        ended = true;
        return;
      }
      // A round that took no time would spin here for ever; it starts again next frame.
      if (steps.empty() || (!roundUsedTime && progressedThisTick) || wraps >= 1000) {
        --roundsDone;
        carry = budget;
        return;
      }
      ++wraps;
      index = 0;
      roundUsedTime = false;
      ResetStepState();
      continue;
    }
    Step& step = steps[index];
    progressedThisTick = true;
    switch (step.kind) {
      case StepKind::Call: {
        // The index moves on before the action runs, so a sequence paused by its own action
        // resumes with the next step instead of repeating the call.
        ++index;
        ResetStepState();
        // Copy: the action may add steps (reallocating `steps`) or cancel this sequence.
        auto action = step.action;
        if (action) action();
        break;
      }
      case StepKind::Wait: {
        // For a 0.5 s wait with 0.45 s done and a budget of 0.1 s, need is 0.05 s and the other
        // 0.05 s goes to the next step.
        const double need = step.seconds - waited;
        if (budget >= need) {
          if (need > 0) roundUsedTime = true;
          budget -= need;
          ++index;
          ResetStepState();
        } else {
          waited += budget;
          if (budget > 0) roundUsedTime = true;
          return;
        }
        break;
      }
      case StepKind::Loop: {
        if (step.passes == 0) {
          ++index;
          ResetStepState();
          break;
        }
        // Reached on the way round after this tick's loop call. In mid-pass the budget is 0; after
        // a finished pass it holds the surplus, which is kept for the next tick.
        if (loopCalledThisTick) {
          carry = budget;
          return;
        }
        if (!loopStarted) {
          loopStarted = true;
          loopT = 0;
          // Read once per pass, so a changed duration takes effect when the next pass starts.
          loopDuration = step.durationOf ? step.durationOf() : step.seconds;
        }
        bool passEnds;
        if (loopDuration <= 0) {
          loopT = 1;
          passEnds = true;
        } else {
          if (budget <= 0) return;  // no time passed for this clock: nothing to show
          loopT += budget / loopDuration;
          budget = 0;
          passEnds = loopT >= 1;
          if (passEnds) {
            // For a 2 s pass at 0.9 and a budget of 0.3 s, loopT reaches 1.05; the callback gets 1
            // and 0.1 s is left over.
            budget = (loopT - 1) * loopDuration;
            loopT = 1;
          }
        }
        loopCalledThisTick = true;
        roundUsedTime = true;
        // Copied before the callback, since a step added there can reallocate `steps` and leave
        // `step` dangling.
        const int stepIndex = static_cast<int>(index);
        const int passesWanted = step.passes;
        auto progress = step.progress;  // copy: the callback may add steps
        const int wait = progress ? progress(static_cast<float>(loopT)) : 0;
        if (ended) return;
        if (passEnds && static_cast<int>(index) == stepIndex) {
          ++passesDone;
          loopStarted = false;
          loopT = 0;
          if (passesWanted != forever && passesDone >= passesWanted) {
            ++index;
            ResetStepState();
          }
        }
        if (wait > 0) {
          // While this count is above zero OnAfterUpdate passes the sequence over, so whatever
          // comes next, even a following step, waits for the fixed step.
          fixedStepsToWait = wait;
          return;
        }
        break;
      }
    }
  }
}

}  // namespace inward
