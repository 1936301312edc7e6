/*
 * Interpolates a coordinate each frame and skips the move while it equals the last one, initially
 * 0.
 */
#include "effects/CameraMapScroll.h"

#include "platform/core/GameObject.h"

namespace inward {

void CameraMapScroll::Update() {
  const float p = Mathf::Lerp(start, end, position);
  if (p == storedPosition && !forceUpdate) return;
  storedPosition = p;
  forceUpdate = false;
  transform->SetPosition(isX ? Vector3{0, height, p} : Vector3{0, p, yHeight});
}

}  // namespace inward
