#pragma once
// PopUpScript: the game's modal dialog: an information line, an accept and a cancel button, a
// grow-in and a shrink-out, and nearly stopped game time (time scale 0.01) while it is open. Its
// texts and button actions are set from outside; nothing in the game opens it. The component sits
// on the dialog object, which is what Show and Hide switch on and off; `rt` (the rectangle that
// grows and shrinks) is the dialog's own unless the scene gives another (the window inside a
// full-screen shade, see PopUpBuilder).
//
//   popUp->ProgramButtonsClear();
//   popUp->ProgramButtonsDouble([&] { coins->GiveMeCoins("-150"); popUp->Hiding(); }, [&] { popUp->Hiding(); });
//   popUp->SetCoinsText(150);                    // "Unlock for 150 <sprite index=0> ?"
//   popUp->ShowTwoButtons(true);
//   popUp->Showing();                            // buttons clickable once it has grown in (~1.1 s)
//
// Lifecycle: hidden -> Show / Showing (time scale 0.01) -> open -> Hide / Hiding (buttons
// unclickable at once) -> hidden with time scale 1. Starting one animation ends the other, so the
// last call wins. The time scale never stays at 0.01 once the dialog is gone: deactivating it (or
// an ancestor) from outside, disabling or destroying it closes it and sets the time scale to 1.
// Hiding a dialog that is already inactive still runs the shrink-out (on the nearest active
// ancestor, as the dialog itself cannot run routines) and sets the time scale to 1 at its end.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class Button;
class ChannelController;
class RectTransform;
class UiText;

class PopUpScript : public Component {
public:
  Ref<Button> acceptButton, cancelButton;
  Ref<UiText> infoText;  // rich text: the sprite tag draws the first sprite of its sheet
  Ref<UiText> acceptText, cancelText;
  Ref<ChannelController> fx;  // not used by the component
  Ref<RectTransform> rt;      // own rectangle when the scene leaves it empty (at wake)
  bool acceptIsInteractable = true, cancelIsInteractable = true;  // once grown in
  // Canvas units per unit of the button places below (the design's dialog is small; ours is laid
  // out on a canvas 1080 wide).
  float layoutScale = 1;

  static constexpr float slowTimeScale = 0.01f;
  static constexpr float growRate = 90;        // scale per second of game time
  static constexpr float shrinkStep = 0.0066f; // scale per pass (a pass is a frame)

  void SetUp();
  void SetCustomText(std::string_view value);
  void ConfigurateInfoText(std::string_view text);
  void SetCoinsText(int ammount);
  void ConfigurateInfoFontSize(float size);
  void ConfigurateButtonsFontSize(float accept, float cancel);
  void ConfigurateButtonsText(std::string_view accept, std::string_view cancel);
  void ProgramButtonsClear();
  void ProgramButtonsDouble(std::function<void()> accept, std::function<void()> cancel);
  void ProgramButtonSingle(std::function<void()> accept);
  // Accept shown; with isDouble cancel shown too, the buttons at (-44, -36) and (44, -36) x
  // layoutScale; without it cancel hidden and accept at (0, -36) x layoutScale.
  void ShowTwoButtons(bool isDouble);
  // Time scale 0.01, dialog active at full size. With no grow-in to wait for, the buttons are
  // clickable (as their flags say) at once.
  void Show();
  // Time scale 0.01, dialog active at size 0, buttons unclickable until the grow-in (rate 90) ends.
  // Under an inactive ancestor the dialog cannot be seen or animate: logged, time left as it is.
  void Showing();
  // Dialog at full size, inactive; time scale 1.
  void Hide();
  // Dialog at full size, then the shrink-out (0.0066 a pass); at its end size 0, time scale 1,
  // dialog inactive.
  void Hiding();

  // True from Show / Showing until the dialog has closed (the slow time is this dialog's).
  bool HoldsSlowTime() const { return holdsSlowTime; }
  bool IsAnimating() const { return animation.IsRunning(); }

protected:
  void Awake() override { SetUp(); }
  void OnDisable() override;

private:
  Routine AnimTrue(float scaletime);
  Routine AnimFalse(float scaletime);
  void StopAnimation();
  void SetButtonsClickable(bool accept, bool cancel);
  void SetScale(float s);
  float ScaleX() const;
  // This component when its object is active, else the first component of the nearest active
  // ancestor; null when there is none.
  Component* RoutineHost();

  Ref<Component> animationHost;
  RoutineHandle animation;
  bool holdsSlowTime = false;
  bool closingItself = false;  // inside Hide or the shrink-out's end: they set the time themselves
};

}  // namespace inward
