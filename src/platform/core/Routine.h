#pragma once
// Routines: C++20 coroutines that sequence work across frames.
//
//   Routine Blink(SpriteRenderer* s) {
//     for (int i = 0; i < 3; ++i) {
//       s->SetEnabled(false);
//       co_await WaitSeconds(0.2f);      // scaled game time: stops at time scale 0
//       s->SetEnabled(true);
//       co_await NextFrame();
//     }
//   }
//   component->StartRoutine(Blink(sprite));
//
// A Routine object owns its coroutine and is move-only. Component::StartRoutine hands it to the
// scheduler, runs it up to its first wait, and ties it to the component. `co_await Sub()` runs
// another routine inline and continues when it ends; `co_await handle` waits for a routine that
// runs on its own. Stopping a routine destroys its frame (and the frames of routines it awaits
// inline) at once, or right after its current resume if it is the one running.
//
// Waits and when they resume (see Engine for the frame order):
//   WaitSeconds(s)      scaled game time, after Update, no earlier than the next frame
//   WaitRealSeconds(s)  unscaled real time, same phase
//   WaitFixedStep()     the next fixed step (none happen at time scale 0)
//   WaitEndOfFrame()    after rendering, in this frame
//   NextFrame()         after Update of the next frame
//   WaitUntil(pred)     after Update, from the next frame on, once pred() is true
//   AsyncResult<T>      like WaitUntil(result ready), gives back the value
// A timed wait returns its overshoot in seconds; a timed wait started in the same frame as the
// previous timed wait ended counts from that wait's deadline, so chained waits do not drift.
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace inward {

class Component;
struct RoutineState;

enum class WaitKind { None, Seconds, RealSeconds, FixedStep, EndOfFrame, NextFrame, Until };

class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it inline: the caller continues when it ends.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// Observes a routine started with StartRoutine. Copyable; empty when the routine did not start.
class RoutineHandle {
public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
  bool IsRunning() const;
  std::weak_ptr<RoutineState> State() const { return state; }

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

private:
  std::weak_ptr<RoutineState> state;
};

namespace detail {
// Registers the innermost running frame of h's routine as waiting.
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate);
float TakeOvershoot(Routine::Handle h);
}  // namespace detail

struct TimedWait {
  WaitKind kind;
  double seconds;
  Routine::Handle self{};
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    self = h;
    detail::SetWait(h, kind, seconds, {});
  }
  float await_resume() const noexcept { return detail::TakeOvershoot(self); }
};

inline TimedWait WaitSeconds(double seconds) { return {WaitKind::Seconds, seconds}; }
inline TimedWait WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }

struct PhaseWait {
  WaitKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SetWait(h, kind, 0, {}); }
  void await_resume() const noexcept {}
};
inline PhaseWait WaitFixedStep() { return {WaitKind::FixedStep}; }
inline PhaseWait WaitEndOfFrame() { return {WaitKind::EndOfFrame}; }
inline PhaseWait NextFrame() { return {WaitKind::NextFrame}; }

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Until, 0, predicate); }
  void await_resume() const noexcept {}
};

// A value produced elsewhere (the HTTP worker, a task) and consumed on the main thread.
// Thread: SetValue may be called from any thread; everything else on the main thread.
template <class T>
class AsyncResult {
public:
  AsyncResult() : shared(std::make_shared<Shared>()) {}
  void SetValue(T value) const {
    std::lock_guard lock(shared->mutex);
    shared->value = std::move(value);
    shared->ready = true;
  }
  bool IsReady() const {
    std::lock_guard lock(shared->mutex);
    return shared->ready;
  }
  // The value once ready (moved out on the first call after it came).
  T Take() const {
    std::lock_guard lock(shared->mutex);
    return std::move(*shared->value);
  }

  bool await_ready() const { return IsReady(); }
  void await_suspend(Routine::Handle h) const {
    auto s = shared;
    detail::SetWait(h, WaitKind::Until, 0, [s] {
      std::lock_guard lock(s->mutex);
      return s->ready;
    });
  }
  T await_resume() const { return Take(); }

private:
  struct Shared {
    std::mutex mutex;
    bool ready = false;
    std::optional<T> value;
  };
  std::shared_ptr<Shared> shared;
};

}  // namespace inward
