#pragma once
// StartFade: the menu's title and buttons fade in on the first showing of the game scene in a run
// (the once-per-run name "startFade"); later showings, or `working` false, show them at once.
// While fading the two buttons stay disabled: they react once button 2 has reached `anim4`.
// The title's colour animator is the toolkit colour animator (a stepped animator or a colour
// sequence motor) on the title's object; it starts with the buttons.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace inward {

class Button;
class UiImage;
class UiText;

class StartFade : public Component {
public:
  bool working = true;
  std::vector<Ref<Button>> mainButtons;
  Ref<UiImage> ojectName, ojectName2;
  Ref<UiImage> ojectButton1, ojectButton2;
  Ref<UiText> ojectTxt1, ojectTxt2, cornerTxt1, cornerTxt2;
  Color anim1 = Color::White(), anim2 = Color::White(), anim3 = Color::White(), anim4 = Color::White(),
        anim5 = Color::White();

  bool Fading() const { return fading.IsRunning(); }

  static constexpr int stepsPerPass = 10;
  static constexpr float channelStep = 0.025f;

protected:
  void Start() override;

private:
  Routine Fade();
  void Finish();
  RoutineHandle fading;
};

}  // namespace inward
