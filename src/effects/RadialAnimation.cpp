/*
 * Raises a material's cutoff in a routine begun at Start. The material comes from the
 * SpriteRenderer, or from the UiImage when that gives none; without either the routine logs a
 * warning and ends.
 */
#include "effects/RadialAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"

namespace inward {

void RadialAnimation::Start() { StartRoutine(Raise()); }

Routine RadialAnimation::Raise() {
  MaterialPtr mat;
  if (auto* s = GetComponent<SpriteRenderer>()) mat = s->material;
  if (!mat) {
    if (auto* i = GetComponent<UiImage>()) mat = i->material;
  }
  if (!mat) {
    Debug::LogWarning("RADIAL ANIMATION (" + gameObject->name + ") HAS NO MATERIAL");
    co_return;
  }
  float elapsed = 0;
  mat->SetFloat("_Cutoff", 0);
  while (elapsed < timeToComplete) {
    co_await NextFrame();
    elapsed += Time::DeltaTime();
    mat->SetFloat("_Cutoff", Mathf::Clamp01(elapsed / timeToComplete));
  }
  // Ends exactly on 1, also when `timeToComplete` is 0 and the loop never runs.
  mat->SetFloat("_Cutoff", 1);
}

}  // namespace inward
