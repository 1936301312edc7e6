#pragma once
// TimedSequence: one named sequence of the timed-callback queue (see TimedQueue.h for the usage
// sketch, the frame phases and the time rules). Steps are added with the builder calls below and
// run one after the other; a sequence may be extended while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/core/Ref.h"

namespace inward {

class Component;
class TimedQueue;

// Which clock a sequence follows. Game: scaled game time, so it stands still at time scale 0.
// Real: unscaled real time, so it runs on through pauses and freezes.
enum class TimedClock { Game, Real };

class TimedSequence : public std::enable_shared_from_this<TimedSequence> {
public:
  // Pass count or round count without end.
  static constexpr int forever = -1;
  // Maps progress 0..1 to eased progress; an empty function is linear. Results outside 0..1
  // (overshooting curves) are used as they are.
  using Ease = std::function<float(float)>;

  TimedSequence(std::string name, Component* owner, TimedClock clock, std::uint64_t createdFrame);
  TimedSequence(const TimedSequence&) = delete;
  TimedSequence& operator=(const TimedSequence&) = delete;

  // Waits `seconds` of the sequence's clock. Time left over when a wait ends in the middle of a
  // frame goes on to the next step, so chained waits do not drift.
  TimedSequence& Wait(float seconds);
  // Runs `action` (at once when the steps before it are done, in the same frame).
  TimedSequence& Call(std::function<void()> action);

  // A timed loop: `passes` passes (forever: without end) of `seconds` each. In every frame of a
  // pass, progress t grows by that frame's delta / duration and `onProgress(t)` runs; the last
  // call of a pass gets exactly 1, then the next pass starts from 0 on the next frame. At most one
  // loop call per frame (or paced fixed step). `onProgress` may return an int n > 0: the next
  // call then comes after n fixed steps instead of the next frame, runs in the fixed step and adds
  // the fixed delta (so a pass paced by n fixed steps lasts about n times its duration).
  // A duration of 0 or less ends each pass at once with one call of 1.
  template <class F>
  TimedSequence& Loop(float seconds, F&& onProgress, int passes = 1) {
    return AddLoop(nullptr, seconds, Wrap(std::forward<F>(onProgress)), passes);
  }
  // The same with the duration asked for at the start of every pass (keyframes change it).
  template <class F>
  TimedSequence& Loop(std::function<float()> seconds, F&& onProgress, int passes = 1) {
    return AddLoop(std::move(seconds), 0, Wrap(std::forward<F>(onProgress)), passes);
  }

  // Tweens: one pass of `seconds` calling `apply(from + (to - from) * ease(t))`; the last call
  // applies exactly ease(1).
  TimedSequence& Tween(float from, float to, float seconds, Ease ease, std::function<void(float)> apply);
  TimedSequence& Tween(Vector3 from, Vector3 to, float seconds, Ease ease, std::function<void(Vector3)> apply);
  TimedSequence& Tween(Color from, Color to, float seconds, Ease ease, std::function<void(Color)> apply);

  // Plays all steps `rounds` times in all (forever: without end). Default 1. A round that took
  // no time at all does not start again in the same frame.
  TimedSequence& Repeat(int rounds = forever);

  const std::string& Name() const { return name; }
  TimedClock Clock() const { return clock; }
  bool IsPaused() const { return paused; }
  // Not yet finished, cancelled or ended with its owner.
  bool IsActive() const { return !ended; }
  // Takes effect at once, also from one of the sequence's own callbacks (no further step runs
  // until Resume); the time that passes while paused does not count.
  void Pause() { paused = true; }
  void Resume() { paused = false; }
  // Ends the sequence at once; no further step runs (not even the rest of a running callback's
  // sequence after the callback returns).
  void Cancel() { ended = true; }

  // A handle that can outlive the sequence (it then reports inactive).
  class Handle {
  public:
    Handle() = default;
    explicit Handle(std::weak_ptr<TimedSequence> s) : seq(std::move(s)) {}
    bool IsActive() const {
      auto s = seq.lock();
      return s && s->IsActive();
    }
    bool IsPaused() const {
      auto s = seq.lock();
      return s && s->IsPaused();
    }
    void Pause() const { if (auto s = seq.lock()) s->Pause(); }
    void Resume() const { if (auto s = seq.lock()) s->Resume(); }
    void Cancel() const { if (auto s = seq.lock()) s->Cancel(); }

  private:
    std::weak_ptr<TimedSequence> seq;
  };
  Handle GetHandle() { return Handle(weak_from_this()); }

private:
  friend class TimedQueue;
  using Progress = std::function<int(float)>;
  enum class StepKind { Wait, Call, Loop };
  struct Step {
    StepKind kind = StepKind::Call;
    float seconds = 0;
    std::function<float()> durationOf;
    std::function<void()> action;
    Progress progress;
    int passes = 1;
  };

  template <class F>
  static Progress Wrap(F&& f) {
    using R = std::invoke_result_t<std::decay_t<F>&, float>;
    if constexpr (std::is_void_v<R>) {
      return [g = std::forward<F>(f)](float t) mutable {
        g(t);
        return 0;
      };
    } else {
      static_assert(std::is_convertible_v<R, int>, "a loop callback returns nothing or the fixed steps to wait");
      return [g = std::forward<F>(f)](float t) mutable { return static_cast<int>(g(t)); };
    }
  }
  TimedSequence& AddLoop(std::function<float()> durationOf, float seconds, Progress progress, int passes);

  // Runs steps with `budget` seconds of this tick's time. Queue-internal.
  void Run(double budget);
  bool OwnerGone() const;
  void ResetStepState();

  std::string name;
  Ref<Component> owner;
  bool hasOwner = false;
  TimedClock clock;
  std::uint64_t createdFrame;
  std::vector<Step> steps;
  int rounds = 1;
  int roundsDone = 0;
  std::size_t index = 0;
  bool paused = false;
  bool ended = false;
  // Progress of the current step.
  double waited = 0;
  bool loopStarted = false;
  double loopDuration = 0;
  double loopT = 0;
  int passesDone = 0;
  int fixedStepsToWait = 0;
  std::uint64_t skipFramePhaseOf = ~0ull;  // a paced pass ran in this frame's fixed step
  double carry = 0;  // tick time not used because a loop had its one call already
  bool roundUsedTime = false;
};

}  // namespace inward
