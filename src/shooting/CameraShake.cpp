/*
 * Runs shakes as routines that displace a target in random directions and finally put it back. The
 * public calls store settings, let Refused rule out endless shakes, then start a routine for the
 * object or for a rectangle. Both routines share the power fields and reread them at each step.
 */
#include "shooting/CameraShake.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/io/Debug.h"
#include "platform/ui/RectTransform.h"

namespace inward {
namespace {

// Without waits the loop never yields, so this bounds the time one frame can spend in it.
constexpr int kStepsWithoutWait = 10000;

// Normalising leaves only a direction; the callers set the distance.
Vector2 Draw() {
  const int a = Random::Range(-10, 10);
  const int b = Random::Range(-10, 10);
  return Vector2{static_cast<float>(a), static_cast<float>(b)}.Normalized();
}

}  // namespace

void CameraShake::ConfigurationOnly(float min, float redu, float wait) {
  power = min;
  powerReduce = redu;
  frameWait = wait;
}

void CameraShake::Shake(float min, float redu, float wait) {
  ConfigurationOnly(min, redu, wait);
  Shake();
}

// A power of 0 or less passes whatever the reduction, because the loop then never starts.
bool CameraShake::Refused() const {
  if (powerReduce > 0 || power <= 0) return false;
  Debug::LogError("CAMERA SHAKE: POWER REDUCE MUST BE ABOVE 0 (THE SHAKE WOULD NEVER END)");
  return true;
}

void CameraShake::Shake() {
  if (!Refused()) StartRoutine(ShakeRoutine());
}

RoutineHandle CameraShake::ShakeTargetUI(RectTransform* uiTarget) {
  if (!uiTarget) {
    Debug::LogError("CAMERA SHAKE: NO UI TARGET");
    return {};
  }
  if (Refused()) return {};
  return StartRoutine(ShakeUiRoutine(uiTarget));
}

Routine CameraShake::ShakeRoutine() {
  const Vector3 remembered = transform->Position();
  float reducing = 0;
  float pow = power / 300.f;
  int steps = 0;
  while (pow > 0) {
    const Vector2 ab = Draw();
    reducing += powerReduce / 300.f;
    // With power 10 and powerReduce 4, pow goes 0.02, 0.0067, -0.0067: three displacements, the
    // last one reversed.
    pow = power / 300.f - reducing;
    transform->SetPosition(remembered + Vector3{ab.x, ab.y, 0} * pow);
    if (frameWait > 0) {
      // Fractions round up: a frameWait of 1.5 waits two fixed steps.
      for (float waited = 0; waited < frameWait; waited += 1) co_await WaitFixedStep();
    } else if (++steps >= kStepsWithoutWait) {
      break;
    }
  }
  transform->SetPosition(remembered);
}

Routine CameraShake::ShakeUiRoutine(RectTransform* uiTarget) {
  // The rectangle may be destroyed during a wait, so it is checked again before each use.
  Ref<RectTransform> target(uiTarget);
  const Vector2 remembered = uiTarget->anchoredPosition;
  float reducing = 0;
  float pow = power / 300.f;
  while (pow > 0) {
    const Vector2 ab = Draw();
    reducing += powerReduce / 300.f;
    pow = power / 300.f - reducing;
    if (!target) co_return;
    // Uses power, not pow, so the distance does not fade; pow only decides how many steps there
    // are.
    target->anchoredPosition = remembered + ab * (power / 100.f);
    if (power < 0) power = 0;
    co_await WaitFixedStep();
  }
  if (target) target->anchoredPosition = remembered;
}

}  // namespace inward
