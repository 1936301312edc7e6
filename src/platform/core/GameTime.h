#pragma once
// The engine clock. One per Engine; game code reads it through the static Time facade.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace inward {

struct GameTime {
  double time = 0;             // scaled game time, seconds
  double unscaledTime = 0;     // real time since start, seconds (unaffected by timeScale)
  double fixedTime = 0;        // game time of the last fixed step
  float deltaTime = 0;         // scaled delta of this frame (fixedDeltaTime inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;  // real frame delta is clamped to this
  float timeScale = 1;
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  bool inFixedStep = false;

  // Fixed steps a frame may run: enough for the longest frame the clamp lets through at the current
  // time scale, plus the leftover of the last frame (less than one step), so every step due runs
  // and fixed time never drifts from game time. 18 at time scale 1 with the defaults; the work a
  // frame does grows with the time scale, which the game keeps at most 1. Zero when the step
  // length is not positive (no fixed steps).
  int MaxFixedStepsPerFrame() const {
    if (!(fixedDeltaTime > 0)) return 0;
    const double scale = timeScale > 0 ? timeScale : 0;  // NaN too
    const double steps = std::ceil(static_cast<double>(maximumDeltaTime) * scale / fixedDeltaTime) + 1;
    return steps < 1e6 ? static_cast<int>(steps) : 1000000;
  }
};

// Static view of the current engine's clock, the way game code reads time.
struct Time {
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float GameTimeNow();  // scaled seconds since start ("time")
  static double GameTimePrecise();
  static float UnscaledTime();
  static float RealtimeSinceStartup() { return UnscaledTime(); }
  static float TimeScale();
  // Negative values are refused (logged) and leave the scale unchanged.
  static void SetTimeScale(float scale);
  static std::uint64_t FrameCount();
};

}  // namespace inward
