#pragma once
// TimedQueue: the timed-callback queue. Named sequences of waits, calls, timed loops with per-pass
// progress and tweens, run by the engine after Update (the OnAfterUpdate phase), and paced loop
// passes in the fixed step. The keyframe and colour animators and the screen effects build on it.
//
//   TimedQueue& queue = TimedQueue::Current();           // Engine::Current().Service<TimedQueue>()
//   queue.Sequence("spin-" + gameObject->name, this)     // named; ends when `this` is destroyed
//       .Call([this] { transform->SetRotation(0); })
//       .Loop(1.f, [this](float t) { transform->SetRotation(360 * t); })  // t over 0..1 in 1 s
//       .Tween(Vector3{0, 0}, Vector3{0, 2}, 0.5f, [](float t) { return t * t * (3 - 2 * t); },
//              [this](Vector3 p) { transform->SetLocalPosition(p); })
//       .Repeat();                                       // forever
//   queue.Sequence("hide", this, TimedClock::Real).Wait(0.5f).Call([this] { gameObject->SetActive(false); });
//   queue.Pause("spin-ball"); queue.Resume("spin-ball"); queue.Reset("spin-ball");
//
// Names: several sequences may share a name; they run side by side and Reset, Pause and Resume
// act on all of them. Sequence() always starts a new one (Reset first to replace).
// Ownership: the queue owns its sequences. The reference Sequence() returns is for building at
// once; keep a TimedSequence::Handle to act on one later. A sequence with an owner ends as soon as
// the owner (or its object) is destroyed or marked for destruction; one without an owner lives
// until it ends or is reset, across scene loads, so tie a sequence to an owner whenever its
// callbacks touch scene objects. Deactivating the owner does not pause the sequence.
// Time: a sequence follows scaled game time (stands still at time scale 0) or real time, as the
// caller chooses. Time counts from the frame after the one the sequence was made in; steps that
// take no time (calls, zero waits) already run in the frame it was made in when it was made
// before or during the queue's run of that frame. Within a frame, sequences run in the order they
// were made. Paced loop passes (see TimedSequence::Loop) run in the fixed step instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TimedSequence.h"

namespace inward {

class TimedQueue : public EngineService {
public:
  explicit TimedQueue(Engine& engine) : engine(engine) {}
  // The current engine's queue (made on first use).
  static TimedQueue& Current();

  // A new sequence named `name`, ended with `owner` when one is given.
  TimedSequence& Sequence(std::string name, Component* owner = nullptr, TimedClock clock = TimedClock::Game);
  // Cancels every sequence with this name; returns how many were running.
  int Reset(std::string_view name);
  // Cancels every sequence.
  void ResetAll();
  // Holds / releases every sequence with this name (their clocks stop for them while paused).
  void Pause(std::string_view name);
  void Resume(std::string_view name);
  // True when a sequence with this name is still running (paused ones included).
  bool IsActive(std::string_view name) const;
  // Sequences still running.
  std::size_t Count() const;

  void OnFixedStep() override;
  void OnAfterUpdate() override;

private:
  void RemoveEnded();

  Engine& engine;
  std::vector<std::shared_ptr<TimedSequence>> sequences;
};

}  // namespace inward
