#pragma once
// Internal: the engine's routine scheduler. Game code uses Component::StartRoutine and the waits
// of Routine.h; this header may change.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace inward {

struct GameTime;
class RoutineScheduler;

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Routine::Handle top{};
  std::coroutine_handle<> leaf{};
  WaitKind kind = WaitKind::None;
  double deadline = 0;
  std::uint64_t registeredFrame = 0;
  std::uint64_t registeredFixedStep = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  // Drift-free chaining of timed waits.
  WaitKind lastTimedKind = WaitKind::None;
  double lastDeadline = 0;
  std::uint64_t lastTimedResumeFrame = ~0ull;
  float overshoot = 0;
};

class RoutineScheduler {
public:
  explicit RoutineScheduler(const GameTime& time) : time(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component* owner);
  void StopEverything();

  // Phases of the frame (Engine calls them in its documented order).
  void RunFixedStep();
  void RunFramePhase();
  void RunEndOfFrame();

  size_t Count() const;  // routines alive (tests)
  void SetWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> predicate);

private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Kill(RoutineState& s);
  void Compact();
  template <class Eligible>
  void RunPass(Eligible eligible);

  const GameTime& time;
  std::vector<std::shared_ptr<RoutineState>> states;
  int passDepth = 0;
};

}  // namespace inward
