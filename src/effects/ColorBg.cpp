/*
 * Shows a random handful of the listed images at start, each randomly mirrored, sweeping the list
 * until enough picks are counted.
 */
#include "effects/ColorBg.h"

#include "effects/DecorRandom.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/io/Debug.h"

namespace inward {

void ColorBg::Start() {
  bool any = false;
  for (const Ref<GameObject>& g : imgList) any = any || static_cast<bool>(g);
  if (!any) {
    // Nothing could ever be counted: the passes would never end.
    Debug::LogWarning("COLOR BG (" + gameObject->name + ") HAS NO IMAGES");
    return;
  }
  genAmm = 0;
  for (;;) {
    for (const Ref<GameObject>& g : imgList) {
      GameObject* image = g.Get();
      // Only 0 and 1 out of 0..9 pass, about one image in five.
      if (!image || DecorRandom::Current().Range(0, 10) >= 2) continue;
      image->SetActive(true);
      const Vector3 s = image->transform.LocalScale();
      const float sx = DecorRandom::Current().Range(0, 2) == 0 ? -1.f : 1.f;
      const float sy = DecorRandom::Current().Range(0, 2) == 0 ? -1.f : 1.f;
      image->transform.SetLocalScale({sx, sy, s.z});
      if (++genAmm >= 6) return;
    }
    // A later pass can pick the same image again and count it again, so even a single image ends
    // the loop.
    if (genAmm >= 3) return;
  }
}

}  // namespace inward
