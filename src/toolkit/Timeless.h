#pragma once
// Timeless: nine numbered duration timers in game time (the clock stops at time scale 0), shared
// by the whole game. A caller sets a slot up, then asks it once a frame whether it has finished.
//
//   Timeless::SetUpDuration(3, 2.f);              // 2 s from now
//   ... every frame: if (Timeless::DurationFrame(3)) Done(); else Show(Timeless::transcurredDurations[3]->progress);
//
// Note the order inside DurationFrame: it reports the state found at the previous call, then
// measures. So the call that first sees 2 s gone still answers false (with progress >= 1) and the
// next one answers true.
// A slot index outside 0..8 is logged and answers "finished", so no caller waits for ever.
#include <array>
#include <optional>

#include "toolkit/TranscurredDuration.h"

namespace inward {

class Timeless {
public:
  static constexpr int count = 9;
  // Slots made on first use; public like the rest of the toolkit's static state.
  static std::array<std::optional<TranscurredDuration>, count> transcurredDurations;

  // elapsed = 0, progress = 0, timeStart = game time now, duration = `duration` seconds.
  static void SetUpDuration(int arrayElement, float duration);
  // True when elapsed >= duration; else elapsed = now - timeStart, progress = elapsed / duration, false.
  static bool DurationFrame(int arrayElement);
  // True when finished; else elapsed += progress x this frame's game delta, progress = elapsed /
  // duration, false. A timer whose progress is 0 does not move this way.
  static bool ProgressIsSpeed(int arrayElement);
  // elapsed = duration: the next DurationFrame answers true.
  static void FinishNow(int arrayElement);

private:
  static TranscurredDuration* Slot(int arrayElement);
};

}  // namespace inward
