#pragma once
// UIRadialImageAnimation: small timed helpers over the UiImage of its object (a radial wait ring):
// the fill set at once or run down from 1 to 0, a "WAIT" countdown text, and a delayed call. Each
// kind restarts a running one of its kind; the kinds run side by side. Times are game seconds.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace inward {

class UiImage;
class UiText;

class UIRadialImageAnimation : public Component {
public:
  void SetFill(float value);
  // The fill from 1 down to 0 over `time` seconds.
  void StartAnimation(float time);
  // "WAIT\n" and the remaining whole seconds (rounded) in `txt`, counting down over `time`.
  void TextAnimation(UiText* txt, float time);
  // `func` after `time` seconds.
  void RunAfter(std::function<void()> func, float time);

  // The countdown text of `seconds` left ("N0": rounded, thousands grouped).
  static std::string WaitText(float seconds);

private:
  UiImage* Image() const;
  Routine Fill(float time);
  Routine Count(Ref<UiText> txt, float time);
  Routine After(std::function<void()> func, float time);
  RoutineHandle fillRoutine, textRoutine, afterRoutine;
};

}  // namespace inward
