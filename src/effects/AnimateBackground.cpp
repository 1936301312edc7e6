#include "effects/AnimateBackground.h"

#include "game/OptionValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace inward {

void AnimateBackground::Activation(bool value) {
  gameObject->SetActive(value && !OptionValues::animateDisabled);
  SetEnabled(!OptionValues::animateDisabled);
}

void AnimateBackground::ActivationAll(bool value) {
  for (AnimateBackground* b : Engine::Current().FindObjectsOfType<AnimateBackground>(true)) b->Activation(value);
}

}  // namespace inward
