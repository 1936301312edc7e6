/*
 * Runs timed routines for a radial image: a fill that empties, a countdown text and a delayed
 * call. Each starter stops the routine held in its own handle before it starts another, so two of
 * one kind do not run against each other.
 */
#include "effects/UIRadialImageAnimation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

UiImage* UIRadialImageAnimation::Image() const {
  auto* image = GetComponent<UiImage>();
  if (!image) Debug::LogWarning("RADIAL IMAGE ANIMATION (" + gameObject->name + ") HAS NO IMAGE");
  return image;
}

void UIRadialImageAnimation::SetFill(float value) {
  if (UiImage* image = Image()) image->fillAmount = value;
}

void UIRadialImageAnimation::StartAnimation(float time) {
  StopRoutine(fillRoutine);
  fillRoutine = StartRoutine(Fill(time));
}

void UIRadialImageAnimation::TextAnimation(UiText* txt, float time) {
  StopRoutine(textRoutine);
  textRoutine = StartRoutine(Count(txt, time));
}

void UIRadialImageAnimation::RunAfter(std::function<void()> func, float time) {
  StopRoutine(afterRoutine);
  afterRoutine = StartRoutine(After(std::move(func), time));
}

std::string UIRadialImageAnimation::WaitText(float seconds) {
  // Rounding an infinite or NaN value has no usable result, so such input counts as 0.
  const long long n = std::isfinite(seconds) ? std::llround(seconds) : 0;
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Commas go in from the right, so the positions still to come stay correct: 1234567 gets one at
  // 4, then one at 1, giving 1,234,567.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return "WAIT\n" + std::string(n < 0 ? "-" : "") + digits;
}

Routine UIRadialImageAnimation::Fill(float time) {
  float elapsed = 0;
  SetFill(1);
  while (elapsed < time) {
    co_await NextFrame();
    elapsed += Time::DeltaTime();
    SetFill(1 - Mathf::Clamp01(elapsed / time));
  }
  SetFill(0);
}

Routine UIRadialImageAnimation::Count(Ref<UiText> txt, float time) {
  float elapsed = 0;
  for (;;) {
    UiText* t = txt.Get();
    if (!t) co_return;  // the text went with its object
    // The floor of 0 makes the last text written that of zero seconds, even when a long frame
    // overshoots `time`.
    const float left = std::max(0.f, time - elapsed);
    t->text = WaitText(left);
    if (left <= 0) co_return;
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
}

Routine UIRadialImageAnimation::After(std::function<void()> func, float time) {
  co_await WaitSeconds(time);
  if (func) func();
}

}  // namespace inward
