/*
 * Turns a score into a level number and a bar fill by testing it against each neighbouring pair of
 * a threshold table, built once at Start and scanned in full on each refresh.
 */
#include "flow/LevelUpComponent.h"

#include <string>

#include "platform/io/Debug.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

void LevelUpComponent::Start() {
  scoreValues.push_back(-1);
  // The step fields serve as running totals, so they lose their configured values here.
  for (int i = 0; i < 100; ++i) {
    scoreValues.push_back(startScore);
    startScore += plusScore;
    plusScore += plusPlusScore;
  }
  DetectingLevel();
}

void LevelUpComponent::Update() {
  if (!filling) return;
  DetectingLevel();
  if (currentValue == targetValue) filling = false;
}

void LevelUpComponent::DetectingLevel() {
  for (int i = 0; i + 1 < static_cast<int>(scoreValues.size()); ++i) Detecting(i);
}

void LevelUpComponent::Detecting(int value) {
  if (value < 0 || value + 1 >= static_cast<int>(scoreValues.size())) {
    Debug::LogError("LEVEL (" + std::to_string(value) + ") IS NOT ONE OF THE " +
                    std::to_string(scoreValues.size() > 0 ? scoreValues.size() - 1 : 0) + " LEVELS");
    return;
  }
  const float low = scoreValues[static_cast<std::size_t>(value)];
  const float high = scoreValues[static_cast<std::size_t>(value) + 1];
  // Open below and closed above, so with rising thresholds one pair at most matches; by default
  // 90000 gives level 2 and fill (90000 - 60000) / 60000 = 0.5.
  if (!(low < currentValue && currentValue <= high)) return;
  if (UiText* number = targetNum.Get()) number->text = std::to_string(value + 1);
  if (UiImage* bar = slid.Get()) bar->fillAmount = (currentValue - low) / (high - low);
}

}  // namespace inward
