/*
 * Keeps the shared timers and measures them on request: nothing runs between calls, so a timer
 * moves only when a caller asks. The methods reach their record through Slot.
 */
#include "toolkit/Timeless.h"

#include <string>

#include "platform/io/Debug.h"
#include "platform/core/GameTime.h"

namespace inward {

std::array<std::optional<TranscurredDuration>, Timeless::count> Timeless::transcurredDurations{};

TranscurredDuration* Timeless::Slot(int arrayElement) {
  if (arrayElement < 0 || arrayElement >= count) {
    Debug::LogError("TIMER " + std::to_string(arrayElement) + " DOES NOT EXIST (0 TO 8)");
    return nullptr;
  }
  auto& slot = transcurredDurations[static_cast<std::size_t>(arrayElement)];
  // A fresh slot has elapsed and duration both 0, so a timer that was never set up answers
  // finished and is not divided by 0.
  if (!slot) slot.emplace();
  return &*slot;
}

void Timeless::SetUpDuration(int arrayElement, float duration) {
  TranscurredDuration* t = Slot(arrayElement);
  if (!t) return;
  t->elapsed = 0;
  t->progress = 0;
  t->timeStart = Time::GameTimeNow();
  t->duration = duration;
}

bool Timeless::DurationFrame(int arrayElement) {
  TranscurredDuration* t = Slot(arrayElement);
  if (!t) return true;
  if (t->elapsed >= t->duration) return true;
  t->elapsed = Time::GameTimeNow() - t->timeStart;
  t->progress = t->elapsed / t->duration;
  return false;
}

bool Timeless::ProgressIsSpeed(int arrayElement) {
  TranscurredDuration* t = Slot(arrayElement);
  if (!t) return true;
  if (t->elapsed >= t->duration) return true;
  // With duration 2, elapsed 1 and progress 0.5, a delta of 0.1 gives elapsed 1.05 and progress
  // 0.525, so the timer gathers speed.
  t->elapsed += t->progress * Time::DeltaTime();
  t->progress = t->elapsed / t->duration;
  return false;
}

void Timeless::FinishNow(int arrayElement) {
  if (TranscurredDuration* t = Slot(arrayElement)) t->elapsed = t->duration;
}

}  // namespace inward
