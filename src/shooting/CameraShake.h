#pragma once
// CameraShake: shakes its object (the camera) or an interface rectangle for a moment.
//
// The shake routine, counted in fixed steps: remember the position; reducing = 0;
// pow = power / 300; while pow > 0: draw a and b uniformly from -10..9; reducing += powerReduce / 300;
// pow = power / 300 - reducing; place the object at the remembered position + normalised (a, b, 0) x pow;
// wait `frameWait` fixed steps (while the count waited is below it). Then back to the remembered
// position. With the defaults (10, 500, 1) the first step already drives pow below zero: one step
// displaced by 1.63 the other way, then back. A ten-step shake needs powerReduce = power / 10.
// The settings are read at every step, so a Shake(...) meanwhile changes a running shake; a second
// shake runs beside the first and remembers the place the first has moved the object to.
//
// A powerReduce of 0 or less would never end: such a shake is refused (logged). Without waits
// (frameWait <= 0) a shake ends within its frame after at most 10000 steps.
#include "platform/core/Component.h"

namespace inward {

class RectTransform;

class CameraShake : public Component {
public:
  float power = 10;
  float powerReduce = 500;
  float frameWait = 1;

  void Shake(float min, float redu, float wait);
  void Shake();
  void ConfigurationOnly(float min, float redu, float wait);
  // The UI shake: moves `uiTarget`'s anchored position by normalised (a, b) x power / 100 each
  // fixed step while pow (as above) stays above 0.
  RoutineHandle ShakeTargetUI(RectTransform* uiTarget);

private:
  Routine ShakeRoutine();
  Routine ShakeUiRoutine(RectTransform* uiTarget);
  bool Refused() const;
};

}  // namespace inward
