/*
 * Parks suspended coroutines with the wait they asked for and resumes them in the matching phase
 * of the frame. An await records its wait in the RoutineState shared by a started routine and
 * those it awaits inline, with the innermost frame as leaf; a later pass finds the state due and
 * resumes that leaf. Passes compare against the shared clock, so its counters must advance before
 * they run. Routines may start or stop others while a pass runs, so a running one is only flagged,
 * and Resume destroys its frame afterwards.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/io/Debug.h"
#include "platform/core/GameTime.h"

namespace inward {

// ---------------------------------------------------------------- coroutine plumbing

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // The parent becomes the leaf again, since its next wait must resume it and not the ended
    // child.
    if (p.root) p.root->leaf = p.continuation;
    return p.continuation;
  }
  // Only marks the end: the coroutine is still inside its resume, and Resume destroys the frame
  // once control is back.
  if (p.root) p.root->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  // Game code does not throw; an exception escaping a routine is a bug.
  Debug::LogError("ROUTINE ENDED BY AN EXCEPTION");
  std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle.promise();
  // Sharing the root lets a wait at any depth land in the one state the scheduler polls. Returning
  // the child's handle starts it at once, without a pass.
  child.root = parent.promise().root;
  child.continuation = parent;
  if (child.root) child.root->leaf = handle;
  return handle;
}

bool RoutineHandle::IsRunning() const {
  auto s = state.lock();
  return s && !s->finished && !s->stopRequested;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
  // A weak copy, so waiting does not keep the watched state alive; a state already gone counts as
  // ended.
  auto watched = state;
  detail::SetWait(h, WaitKind::Until, 0, [watched] { return !RoutineHandle(watched).IsRunning(); });
}

namespace detail {

void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
  RoutineState* root = h.promise().root;
  if (!root) {
    Debug::LogError("A ROUTINE WAITED WITHOUT BEING STARTED; IT WILL NEVER RESUME");
    return;
  }
  root->leaf = h;
  root->scheduler->SetWait(*root, kind, seconds, std::move(predicate));
}

float TakeOvershoot(Routine::Handle h) {
  RoutineState* root = h.promise().root;
  return root ? root->overshoot : 0.f;
}

}  // namespace detail

// ---------------------------------------------------------------- scheduler

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto s = std::make_shared<RoutineState>();
  s->scheduler = this;
  s->owner = owner;
  s->top = routine.Release();
  // Must be set before the first resume: the first wait finds its state through it.
  s->top.promise().root = s.get();
  s->leaf = s->top;
  states.push_back(s);
  Resume(s);
  return RoutineHandle(s);
}

void RoutineScheduler::SetWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> predicate) {
  s.kind = kind;
  s.registeredFrame = time.frameCount;
  s.registeredFixedStep = time.fixedStepCount;
  s.predicate = std::move(predicate);
  if (kind == WaitKind::Seconds || kind == WaitKind::RealSeconds) {
    const double now = kind == WaitKind::Seconds ? time.time : time.unscaledTime;
    // Chaining needs the same clock and the same frame. If a deadline of 1.0 is met at 1.05, a
    // following 0.5 second wait ends at 1.5, not 1.55.
    const bool chained = s.lastTimedKind == kind && s.lastTimedResumeFrame == time.frameCount;
    s.deadline = (chained ? s.lastDeadline : now) + std::max(0.0, seconds);
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished || s->stopRequested) return;
  s->kind = WaitKind::None;
  s->running = true;
  s->leaf.resume();
  s->running = false;
  if (s->finished || s->stopRequested) Kill(*s);
}

void RoutineScheduler::Kill(RoutineState& s) {
  // Flagged before the frame goes, so destructors that stop or query this routine find it already
  // ended.
  s.finished = true;
  s.stopRequested = true;
  s.kind = WaitKind::None;
  if (s.top) {
    // Destroying the frame may run destructors that stop other routines; the handle is cleared
    // first so that cannot reach this frame twice.
    auto top = std::exchange(s.top, {});
    top.destroy();
  }
  s.leaf = {};
  if (passDepth == 0) Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.State().lock();
  if (!s || s->finished) return;
  if (s->running) {
    s->stopRequested = true;  // finished off right after its current resume
    return;
  }
  Kill(*s);
}

void RoutineScheduler::StopAll(Component* owner) {
  // Held as a pass so killing one does not compact the list under this loop and skip the next.
  ++passDepth;
  // The size is read again each round, so a routine that a destructor starts for this owner is
  // stopped too.
  for (size_t i = 0; i < states.size(); ++i) {
    auto s = states[i];
    if (s->owner == owner && !s->finished) Stop(RoutineHandle(s));
  }
  --passDepth;
  if (passDepth == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  ++passDepth;
  for (size_t i = 0; i < states.size(); ++i) {
    auto s = states[i];
    if (!s->finished) {
      if (s->running) s->stopRequested = true;
      else Kill(*s);
    }
  }
  --passDepth;
  Compact();
}

void RoutineScheduler::Compact() {
  // An entry still inside Resume is kept, even if marked finished.
  states.erase(std::remove_if(states.begin(), states.end(), [](const auto& s) { return s->finished && !s->running; }),
               states.end());
}

template <class Eligible>
void RoutineScheduler::RunPass(Eligible eligible) {
  ++passDepth;
  // Routines started during the pass lie beyond this count and wait for a later one. The second
  // bound is needed because StopEverything shrinks the list even during a pass.
  const size_t n = states.size();
  for (size_t i = 0; i < n && i < states.size(); ++i) {
    auto s = states[i];
    if (s->finished || s->stopRequested || s->running) continue;
    if (!eligible(*s)) continue;
    // Stored before resuming, because the resumed code reads the overshoot and may chain its next
    // wait from this deadline.
    if (s->kind == WaitKind::Seconds || s->kind == WaitKind::RealSeconds) {
      const double now = s->kind == WaitKind::Seconds ? time.time : time.unscaledTime;
      s->overshoot = static_cast<float>(now - s->deadline);
      s->lastTimedKind = s->kind;
      s->lastDeadline = s->deadline;
      s->lastTimedResumeFrame = time.frameCount;
    }
    Resume(s);
  }
  --passDepth;
  if (passDepth == 0) Compact();
}

void RoutineScheduler::RunFixedStep() {
  // A wait made at step count 7 needs a count of at least 8, so it cannot end in its own step.
  RunPass([&](RoutineState& s) { return s.kind == WaitKind::FixedStep && time.fixedStepCount > s.registeredFixedStep; });
}

void RoutineScheduler::RunFramePhase() {
  RunPass([&](RoutineState& s) {
    if (time.frameCount <= s.registeredFrame) return false;
    switch (s.kind) {
      case WaitKind::Seconds: return time.time >= s.deadline;
      case WaitKind::RealSeconds: return time.unscaledTime >= s.deadline;
      case WaitKind::NextFrame: return true;
      // An empty predicate counts as true, as calling it would throw.
      case WaitKind::Until: return !s.predicate || s.predicate();
      default: return false;
    }
  });
}

void RoutineScheduler::RunEndOfFrame() {
  // No frame check, so a wait made earlier in this frame ends now. One renewed during the pass
  // waits for the next, as each entry is visited once.
  RunPass([&](RoutineState& s) { return s.kind == WaitKind::EndOfFrame; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(states.begin(), states.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace inward
