#pragma once
// LevelUpComponent: shows a score as a level number and the progress within that level. When it
// starts it builds the thresholds: -1, then 100 more from `startScore`, each step `plusPlusScore`
// longer than the one before (defaults: -1, 60000, 120000, 181000, ...; 101 entries). Level i
// (shown as i + 1) holds the scores above thresholds[i] up to and including thresholds[i + 1], so
// 0 shows level 1 and 60000 still does. A score at or below -1, or above the last threshold, shows
// nothing new. Nothing in the game moves `currentValue`; set it (and `filling`) from the scene.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "toolkit/Easing.h"

namespace inward {

class UiImage;
class UiText;

class LevelUpComponent : public Component {
public:
  float currentValue = 0;  // the score shown
  float targetValue = 0;   // the score the display is heading to
  Ref<UiImage> slid;       // progress within the level, as its fill amount (0..1); may be empty
  Ref<UiText> targetNum;   // the level number; may be empty
  Ref<UiText> targetLev;   // not written by the component
  float changeSpeed = 4;   // not read by the component
  AnimationCurve speedCurve;  // not read by the component
  bool filling = false;    // while true the display is refreshed every frame
  float startScore = 60000;
  float plusScore = 60000;
  float plusPlusScore = 1000;
  std::vector<float> scoreValues;  // the thresholds, built at Start

  // Detecting(i) for every level i (0 to scoreValues.size() - 2).
  void DetectingLevel();
  // When thresholds[value] < currentValue <= thresholds[value + 1]: the number shows value + 1 and
  // the slider (currentValue - thresholds[value]) / (thresholds[value + 1] - thresholds[value]).
  // A value outside the levels does nothing (logged).
  void Detecting(int value);

protected:
  void Start() override;
  void Update() override;
};

}  // namespace inward
