/*
 * Derives a button's look from the event system's hover and press, and runs its listeners on a
 * click. The button and its graphic point at each other: the graphic's tintSource names the button
 * whose tint it takes, so changing or destroying either side of that link goes through a check
 * that it is still ours.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphic.h"

namespace inward {

void ButtonClickedEvent::Invoke() {
  // A listener may add or clear listeners (a panel rebinding its buttons): run a snapshot.
  const auto snapshot = listeners;
  // Empty functions are skipped, since calling one would throw.
  for (const auto& l : snapshot) {
    if (l) l();
  }
}

Button::~Button() {
  // Another button may have claimed the graphic since, and its link must stay.
  if (UiGraphic* g = targetGraphic.Get(); g && g->tintSource.Get() == this) g->tintSource = nullptr;
}

void Button::Awake() { ChooseDefaultGraphic(); }

// Again at Start: a button added to a live object wakes before the image added after it.
void Button::Start() { ChooseDefaultGraphic(); }

void Button::ChooseDefaultGraphic() {
  // An explicit choice, even null, is final. When no graphic is found the flag stays false, so
  // Start can try again after Awake.
  if (targetChosen) return;
  if (auto* g = GetComponent<UiGraphic>()) SetTargetGraphic(g);
}

void Button::OnEnable() { Engine::Current().Service<UiEventSystem>(); }

void Button::SetTargetGraphic(UiGraphic* graphic) {
  targetChosen = true;
  if (UiGraphic* old = targetGraphic.Get(); old && old->tintSource.Get() == this) old->tintSource = nullptr;
  targetGraphic = graphic;
  if (graphic) graphic->tintSource = this;
}

SelectionState Button::CurrentState() const {
  if (!interactable) return SelectionState::Disabled;
  Engine* e = Engine::TryCurrent();
  const UiEventSystem* es = e ? e->FindService<UiEventSystem>() : nullptr;
  if (!es) return SelectionState::Normal;
  // A press counts only while the pointer is still over the button: dragged off it shows Normal,
  // dragged back it shows Pressed again. Disabled comes before all of this.
  const bool over = es->Hovered() == this;
  if (es->Pressed() == this && over) return SelectionState::Pressed;
  if (over) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Button::CurrentTint() const {
  switch (CurrentState()) {
    case SelectionState::Normal: return colors.normalColor;
    case SelectionState::Highlighted: return colors.highlightedColor;
    case SelectionState::Pressed: return colors.pressedColor;
    case SelectionState::Disabled: return colors.disabledColor;
  }
  return colors.normalColor;
}

bool Button::Click() {
  // These checks are made once, before the listeners; one that disables the button does not stop
  // the rest.
  if (!interactable || !IsActiveAndEnabled() || IsDestroyed()) return false;
  onClick.Invoke();
  return true;
}

const std::string& Button::Name() const { return gameObject->name; }

Button* Button::FindByName(std::string_view name, bool includeInactive) {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  for (Button* b : e->FindObjectsOfType<Button>(includeInactive)) {
    if (b->gameObject->name == name) return b;
  }
  return nullptr;
}

bool Button::ClickByName(std::string_view name) {
  Button* b = FindByName(name);
  return b && b->Click();
}

}  // namespace inward
