/*
 * Enabling the component draws a new look, hands the material to the object's image or sprite, and
 * starts a routine that scrolls two palette offsets. Disabling it stops that routine. The routine
 * and the fixed step write to the same material. With isMesh set, the draw, the hand-over and the
 * colour refresh are skipped and only the offsets drift.
 */
#include "effects/AnimateBackground.h"

#include "game/OptionValues.h"
#include "effects/DecorRandom.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"

namespace inward {

void AnimateBackground::Activation(bool value) {
  gameObject->SetActive(value && !OptionValues::animateDisabled);
  SetEnabled(!OptionValues::animateDisabled);
}

void AnimateBackground::ActivationAll(bool value) {
  for (AnimateBackground* b : Engine::Current().FindObjectsOfType<AnimateBackground>(true)) b->Activation(value);
}

void AnimateBackground::OnEnable() {
  if (!isMesh) {
    Randomise();
    if (auto* image = GetComponent<UiImage>()) image->material = mat;
    else if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->material = mat;
  }
  routine = StartRoutine(Animate());
}

// Disabling the component alone would leave the routine running; the drift stops with it.
void AnimateBackground::OnDisable() { StopRoutine(routine); }

void AnimateBackground::Randomise() {
  if (mat) mat->SetFloat("Angle", DecorRandom::Current().Range(-45.f, 45.f));
  if (possibleColors.empty()) {
    Debug::LogWarning("ANIMATE BACKGROUND (" + gameObject->name + ") HAS NO COLORS");
  } else {
    const int n = static_cast<int>(possibleColors.size());
    // Two independent draws, so both colours can be the same entry.
    color1 = possibleColors[static_cast<std::size_t>(DecorRandom::Current().Range(0, n))];
    color2 = possibleColors[static_cast<std::size_t>(DecorRandom::Current().Range(0, n))];
  }
  SetColors();
  speedA = DecorRandom::Current().Range(speedARandom.first, speedARandom.second);
  speedB = DecorRandom::Current().Range(speedBRandom.first, speedBRandom.second);
  // The integer draw leaves out its upper bound, as the colour index above needs, so this gives 1,
  // 2 or 3 and replaces the authored count.
  skipFrames = DecorRandom::Current().Range(1, 4);
}

void AnimateBackground::SetColors() {
  if (!mat) return;
  mat->SetColor("Color1", color1);
  mat->SetColor("Color2", color2);
}

void AnimateBackground::StepOffsets() {
  // The wrap is tested before the move, so a value can pass the end by one step: outwards at speed
  // 1.5, 0 becomes -0.005, and the next step restarts from 1 and gives 0.995.
  const auto step = [this](float& value, float speed) {
    if (goingOutwards) {
      if (value < 0) value = 1;
      value -= speed / 300.f;
    } else {
      if (value > 1) value = 0;
      value += speed / 300.f;
    }
  };
  step(valueA, speedA);
  step(valueB, speedB);
  if (mat) {
    mat->SetFloat("Palette1OffsetX", valueA);
    mat->SetFloat("Palette2OffsetX", valueB);
  }
}

Routine AnimateBackground::Animate() {
  for (;;) {
    StepOffsets();
    for (int i = 0; i < skipFrames; ++i) co_await WaitFixedStep();
    if (skipFrames < 1) co_await WaitFixedStep();  // an authored 0 still steps once a fixed step
  }
}

void AnimateBackground::FixedUpdate() {
  // Pushes color1 and color2 again so that changes made after enabling reach the material.
  if (!isMesh) SetColors();
}

}  // namespace inward
