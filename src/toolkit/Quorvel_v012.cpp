/*
 * Static helpers that hold no state of their own besides the lock counters. The integer helpers
 * draw through Random, so RandomOften and RandomerRandomWithLocker share its spread and its
 * varying use of the engine stream, while Vec2Random repeats the scheme for floats. Button calls
 * that are given an object go through ButtonOf, which logs a failure and returns null.
 */
#include "toolkit/Quorvel_v012.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/ui/Button.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/net/Network.h"
#include "platform/core/Random.h"

namespace inward {

// Zeroed at start, so the first call with an id draws at once. Callers that use the same id share
// its counter.
std::array<int, 99> Quorvel_v012::lockedRandomity{};

int Quorvel_v012::Random(int min, int max) {
  // hi = max + 1 must stay an int for the engine draw.
  if (max == INT_MAX) max = INT_MAX - 1;
  // Range leaves out its upper bound, hence one past max. Random(0, 100) has half 50, quarter 25
  // and mid 50, so the final draw comes from [0, 25), [25, 50), [50, 75) or [75, 101); the top
  // quarter takes the remainder.
  const int hi = max + 1;
  // In 64 bits: the span of a wide range does not fit an int.
  const std::int64_t d = static_cast<std::int64_t>(hi) - min;
  const std::int64_t half = d / 2;
  const std::int64_t quarter = d / 4;

  const int n = Random::Range(5, 20);
  int b = min;
  // The last b alone counts, yet these 5 to 19 draws advance the engine stream, so changing their
  // number alters what a seed replays.
  for (int i = 0; i < n; ++i) b = Random::Range(min, hi);
  const int mid = static_cast<int>(min + half);

  int lo, top;
  if (b < mid) {
    // b chose the half; this fresh draw chooses the quarter.
    const int c = Random::Range(min, mid);
    const int q = static_cast<int>(mid - quarter);
    if (c >= q) {
      lo = q;
      top = mid;
    } else {
      lo = min;
      top = q;
    }
  } else {
    const int c = Random::Range(mid, hi);
    const int q = static_cast<int>(mid + quarter);
    if (c < q) {
      lo = mid;
      top = q;
    } else {
      lo = q;
      top = hi;
    }
  }
  return Random::Range(lo, top);
}

bool Quorvel_v012::RandomOften(int percent) { return percent < Random(0, 100); }

// With quietTimes 3, one call draws, the next three return -1 and the fifth draws again. If the
// range includes -1, a caller cannot tell such a draw from a quiet call.
int Quorvel_v012::RandomerRandomWithLocker(int min, int max, int quietTimes, int idLock) {
  if (idLock < 0 || idLock >= static_cast<int>(lockedRandomity.size())) {
    Debug::LogError("RANDOM LOCK " + std::to_string(idLock) + " DOES NOT EXIST (0 TO 98)");
    return -1;
  }
  int& quiet = lockedRandomity[static_cast<std::size_t>(idLock)];
  if (quiet > 0) {
    --quiet;
    return -1;
  }
  quiet = quietTimes;
  return Random(min, max);
}

float Quorvel_v012::Vec2Random(Vector2 value) {
  const float x = value.x, y = value.y;
  const int n = Random::Range(5, 20);
  float b = x;
  for (int i = 0; i < n; ++i) b = Random::Range(x, y);
  const float mid = x + (y - x) * 0.5f;
  const float quarter = (y - x) * 0.25f;
  // For (0, 8), mid is 4 and quarter 2: b = 5 picks the upper half, then c = 6.5 picks 6 to 8.
  if (mid <= b) {
    const float c = Random::Range(mid, y);
    return mid + quarter <= c ? Random::Range(mid + quarter, y) : Random::Range(mid, mid + quarter);
  }
  const float c = Random::Range(x, mid);
  return mid - quarter <= c ? Random::Range(mid - quarter, mid) : Random::Range(x, mid - quarter);
}

bool Quorvel_v012::RandomFromTime() {
  char text[64];
  // A time of 12.346 ends in 6 and gives true. No engine draw is used, so the seeded stream stays
  // where it was.
  const int len = std::snprintf(text, sizeof text, "%.3f", static_cast<double>(Time::GameTimeNow()));
  if (len <= 0 || len >= static_cast<int>(sizeof text)) return false;
  const char last = text[len - 1];
  return last >= '0' && last <= '9' && (last - '0') % 2 == 0;
}

// The upper bound is exclusive: with 0 and 5, an input of 5 gives 0 and -1 gives 4. 12 also gives
// 0, as the excess is not carried over.
int Quorvel_v012::HealingTheRange(int input, int lower, int higher) {
  if (input >= higher) return lower;
  if (input < lower) return higher - 1;
  return input;
}

Quorvel_v012::Pair Quorvel_v012::HowMuchIn(int ammount, int target) {
  if (ammount <= 0) return {target <= 0 ? 1 : 0, 0};
  // Counting unit by unit (one more left over, a whole once it reaches the target) comes to
  // this; with a target of 0 or less every unit is a whole at once.
  if (target <= 0) return {ammount, 0};
  // Both operands are above 0 here: 7 with a target of 3 gives x = 2, y = 1.
  return {ammount / target, ammount % target};
}

void Quorvel_v012::UpdateAList(int oldListCount, int target, const Func& addFunc) {
  if (!addFunc) return;
  for (int i = oldListCount; i < target; ++i) addFunc();
}

GameObject* Quorvel_v012::FindName(std::string_view targetName) {
  for (Component* c : Engine::Current().FindObjectsOfType<Component>(true)) {
    if (c->gameObject && c->gameObject->name == targetName) return c->gameObject;
  }
  return nullptr;
}

bool Quorvel_v012::DetectInternet() { return Network::IsReachable(); }

namespace {
Button* ButtonOf(GameObject* object) {
  Button* b = object ? object->GetComponent<Button>() : nullptr;
  if (!b) Debug::LogError("THE OBJECT (" + (object ? object->name : std::string("null")) + ") HAS NO BUTTON");
  return b;
}
}  // namespace

void Quorvel_v012::ButtonAddListener(Button* button, Func action) {
  if (!button) {
    Debug::LogError("THE BUTTON IS MISSING");
    return;
  }
  button->onClick.AddListener(std::move(action));
}

void Quorvel_v012::ButtonAddListener(GameObject* button, Func action) {
  if (Button* b = ButtonOf(button)) b->onClick.AddListener(std::move(action));
}

void Quorvel_v012::ButtonRemoveAllListeners(Button* button) {
  if (!button) {
    Debug::LogError("THE BUTTON IS MISSING");
    return;
  }
  button->onClick.RemoveAllListeners();
}

void Quorvel_v012::ButtonRemoveAllListeners(GameObject* button) {
  if (Button* b = ButtonOf(button)) b->onClick.RemoveAllListeners();
}

// The scale stays above 0, so game time still advances. Resuming sets 1 whatever the scale was
// before the pause.
void Quorvel_v012::SpeedPaused(bool value) { Time::SetTimeScale(value ? 0.0012f : 1.f); }

}  // namespace inward
