#pragma once
// Quorvel_v012: the toolkit's general functions. Chiefly the game's random-number scheme, the
// quartered draw: a draw that first picks a half of the range, then a quarter of that half, then
// a value in it, all with the engine's uniform draws (so a seed replays it). Also range wrapping,
// list growth, scene look-up by name, button wiring and the pause switch.
// The int-array byte conversions of this toolkit (FromIntToByte, FromByteToInt) live with the
// save codec.
#include <array>
#include <functional>
#include <string_view>

#include "platform/math/Math.h"

namespace inward {

class Button;
class GameObject;

class Quorvel_v012 {
public:
  using Func = std::function<void()>;
  struct Pair {
    int x = 0;
    int y = 0;
    bool operator==(const Pair&) const = default;
  };

  // Quiet-counters of RandomerRandomWithLocker, one per lock id 0..98.
  static std::array<int, 99> lockedRandomity;

  // Integer in [min, max], both ends included, by the quartered draw.
  static int Random(int min, int max);
  // percent < Random(0, 100): RandomOften(50) is true for draws 51 to 100.
  static bool RandomOften(int percent);
  // While lock `idLock`'s counter is above 0: lowers it and returns -1. Otherwise sets it to
  // `quietTimes` and returns a quartered draw in [min, max]. An id outside 0..98 is logged, -1.
  static int RandomerRandomWithLocker(int min, int max, int quietTimes, int idLock);
  // Float between value.x and value.y (both reachable) by the float form of the quartered draw.
  static float Vec2Random(Vector2 value);
  static float Vec2Random(float x, float y) { return Vec2Random(Vector2{x, y}); }
  // True when the last digit of the game time written with three decimals is even.
  static bool RandomFromTime();
  // `lower` if input >= higher; higher - 1 if input < lower; else input (one wrapping step).
  static int HealingTheRange(int input, int lower, int higher);
  // How many whole `target`s fit in `ammount` (x) and what is left (y), counted a unit at a
  // time. For ammount <= 0: (1 if target <= 0 else 0, 0). For target <= 0 every unit is a whole.
  static Pair HowMuchIn(int ammount, int target);
  // Calls addFunc (target - oldListCount) times when oldListCount < target, else never.
  static void UpdateAList(int oldListCount, int target, const Func& addFunc);
  static Vector2 MovementGeneral(Vector2 first, Vector2 second) { return first - second; }
  // The object of the first component found (active scene, then the kept objects; inactive ones
  // too) whose object is named `targetName`; null when none. Objects without components are not found.
  static GameObject* FindName(std::string_view targetName);
  // Network reachability of the device (see Network::IsReachable).
  static bool DetectInternet();
  // Time scale 0.0012 (the game crawls) when true, 1 when false.
  static void SpeedPaused(bool value);
  // Adds `action` to the button's click actions (onClick); given the button or an object that
  // carries one. A missing button is logged and nothing happens.
  static void ButtonAddListener(Button* button, Func action);
  static void ButtonAddListener(GameObject* button, Func action);
  // Removes every click action (same two forms).
  static void ButtonRemoveAllListeners(Button* button);
  static void ButtonRemoveAllListeners(GameObject* button);
  // Kept for the callers; there is nothing to do on this platform.
  static void MemoryReset() {}
  static void ClearConsole() {}
  static void ClearClipBoard() {}
  static void WaitManyFixedUpdates() {}
};

}  // namespace inward
