#include "flow/PopUpScript.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/io/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace inward {

void PopUpScript::SetUp() {
  if (!rt) rt = gameObject->GetComponent<RectTransform>();
  SetButtonsClickable(false, false);
}

void PopUpScript::SetCustomText(std::string_view value) { ConfigurateInfoText(value); }

void PopUpScript::ConfigurateInfoText(std::string_view text) {
  if (UiText* info = infoText.Get()) info->text = std::string(text);
}

void PopUpScript::SetCoinsText(int ammount) {
  ConfigurateInfoText("Unlock for " + std::to_string(ammount) + " <sprite index=0> ?");
}

void PopUpScript::ConfigurateInfoFontSize(float size) {
  if (UiText* info = infoText.Get()) info->fontSize = size;
}

void PopUpScript::ConfigurateButtonsFontSize(float accept, float cancel) {
  if (UiText* a = acceptText.Get()) a->fontSize = accept;
  if (UiText* c = cancelText.Get()) c->fontSize = cancel;
}

void PopUpScript::ConfigurateButtonsText(std::string_view accept, std::string_view cancel) {
  if (UiText* a = acceptText.Get()) a->text = std::string(accept);
  if (UiText* c = cancelText.Get()) c->text = std::string(cancel);
}

void PopUpScript::ProgramButtonsClear() {
  if (Button* a = acceptButton.Get()) a->onClick.RemoveAllListeners();
  if (Button* c = cancelButton.Get()) c->onClick.RemoveAllListeners();
}

void PopUpScript::ProgramButtonsDouble(std::function<void()> accept, std::function<void()> cancel) {
  if (Button* a = acceptButton.Get()) a->onClick.AddListener(std::move(accept));
  if (Button* c = cancelButton.Get()) c->onClick.AddListener(std::move(cancel));
}

void PopUpScript::ProgramButtonSingle(std::function<void()> accept) {
  if (Button* a = acceptButton.Get()) a->onClick.AddListener(std::move(accept));
}

void PopUpScript::ShowTwoButtons(bool isDouble) {
  const float s = layoutScale;
  if (Button* a = acceptButton.Get()) {
    a->gameObject->SetActive(true);
    a->transform->SetLocalPosition({isDouble ? -44 * s : 0, -36 * s, -5});
  }
  if (Button* c = cancelButton.Get()) {
    c->gameObject->SetActive(isDouble);
    if (isDouble) c->transform->SetLocalPosition({44 * s, -36 * s, -5});
  }
}

void PopUpScript::Show() {
  StopAnimation();
  gameObject->SetActive(true);
  if (!gameObject->ActiveInHierarchy()) {
    Debug::LogWarning("THE POP-UP (" + gameObject->name + ") CANNOT SHOW UNDER AN INACTIVE PARENT");
    return;
  }
  Time::SetTimeScale(slowTimeScale);
  holdsSlowTime = true;
  SetScale(1);
  SetButtonsClickable(acceptIsInteractable, cancelIsInteractable);
}

void PopUpScript::Showing() {
  StopAnimation();
  gameObject->SetActive(true);
  if (!gameObject->ActiveInHierarchy()) {
    Debug::LogWarning("THE POP-UP (" + gameObject->name + ") CANNOT SHOW UNDER AN INACTIVE PARENT");
    return;
  }
  Time::SetTimeScale(slowTimeScale);
  holdsSlowTime = true;
  SetScale(0);
  // Clickable only once grown in, also when an earlier grow-in had made them so.
  SetButtonsClickable(false, false);
  animationHost = this;
  animation = StartRoutine(AnimTrue(growRate));
}

void PopUpScript::Hide() {
  StopAnimation();
  SetScale(1);
  closingItself = true;
  gameObject->SetActive(false);
  closingItself = false;
  holdsSlowTime = false;
  Time::SetTimeScale(1);
}

void PopUpScript::Hiding() {
  StopAnimation();
  SetScale(1);
  Component* host = RoutineHost();
  if (!host) {
    // Nothing above it is active either: no frame will come for a shrink-out, so end it now.
    SetScale(0);
    Hide();
    return;
  }
  animationHost = host;
  animation = host->StartRoutine(AnimFalse(shrinkStep));
}

void PopUpScript::OnDisable() {
  StopAnimation();
  if (closingItself || !holdsSlowTime) return;
  // Switched off from outside (the dialog, an ancestor, or this component) while open or moving:
  // its routines are gone, so close it here, or time would stay nearly stopped with no dialog.
  holdsSlowTime = false;
  SetScale(1);
  SetButtonsClickable(false, false);
  // A dialog switched off by an ancestor stays closed when the ancestor comes back. (Not while it
  // is being destroyed or only this component disabled: the object is still active then.)
  if (!gameObject->ActiveInHierarchy()) gameObject->SetActive(false);
  Time::SetTimeScale(1);
}

Routine PopUpScript::AnimTrue(float scaletime) {
  co_await WaitEndOfFrame();
  while (ScaleX() < 1) {
    co_await WaitEndOfFrame();
    SetScale(ScaleX() + scaletime * Time::DeltaTime());
  }
  SetButtonsClickable(acceptIsInteractable, cancelIsInteractable);
  SetScale(1);
}

Routine PopUpScript::AnimFalse(float scaletime) {
  // May run on another component (see RoutineHost): stop if this one goes.
  Ref<PopUpScript> self = this;
  SetButtonsClickable(false, false);
  // Counted here rather than read back, so a dialog without its rectangle still closes.
  float scale = ScaleX();
  while (true) {
    scale -= scaletime;
    SetScale(scale);
    if (scale < 0) {
      SetScale(0);
      holdsSlowTime = false;
      Time::SetTimeScale(1);
      closingItself = true;
      gameObject->SetActive(false);
      closingItself = false;
      co_return;
    }
    co_await WaitSeconds(0.00005);
    if (!self) co_return;
  }
}

void PopUpScript::StopAnimation() {
  if (Component* host = animationHost.Get(); host && animation.IsRunning()) host->StopRoutine(animation);
  animation = {};
  animationHost = nullptr;
}

void PopUpScript::SetButtonsClickable(bool accept, bool cancel) {
  if (Button* a = acceptButton.Get()) a->interactable = accept;
  if (Button* c = cancelButton.Get()) c->interactable = cancel;
}

void PopUpScript::SetScale(float s) {
  if (RectTransform* r = rt.Get()) r->transform->SetLocalScale({s, s, s});
}

float PopUpScript::ScaleX() const {
  const RectTransform* r = rt.Get();
  return r ? r->transform->LocalScale().x : 1;
}

Component* PopUpScript::RoutineHost() {
  if (gameObject->ActiveInHierarchy() && IsEnabled()) return this;
  for (GameObject* o = gameObject->Parent(); o; o = o->Parent()) {
    if (!o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      if (!c->IsDestroyed()) return c.get();
    }
  }
  return nullptr;
}

}  // namespace inward
