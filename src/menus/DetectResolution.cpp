/*
 * Derives a camera's orthographic size and the places of four border objects from the camera's
 * aspect ratio. Start runs both steps once, and neither reads the other's result. An aspect that
 * changes later needs both called again.
 */
#include "menus/DetectResolution.h"

#include "platform/io/Debug.h"
#include "platform/render/Camera.h"

namespace inward {

Camera* DetectResolution::TheCamera() {
  if (Camera* c = cam.Get()) return c;
  return GetComponent<Camera>();
}

void DetectResolution::Start() {
  RatioConfiguration();
  BordersConfiguration();
}

void DetectResolution::RatioConfiguration() {
  Camera* c = TheCamera();
  if (!c) {
    Debug::LogError(gameObject->name + ": DETECT RESOLUTION WITHOUT A CAMERA");
    return;
  }
  // With the default fields an aspect of 0.5 gives 10 - 0.5 x 1 = 9.5.
  ratioValue = camRatioBase - c->Aspect() * camRatioStretchStrenght;
  c->orthographicSize = ratioValue;
}

void DetectResolution::BordersConfiguration() {
  Camera* c = TheCamera();
  // Silent, because in Start's order RatioConfiguration has already logged the missing camera.
  if (!c) return;
  // A divider or shrink of 0 would throw the borders to infinity; the scene keeps them where they are.
  if (divider == 0 || camVerticalUpShrink == 0) {
    Debug::LogError(gameObject->name + ": DETECT RESOLUTION DIVIDER AND SHRINK MUST NOT BE 0");
    return;
  }
  const float a = c->Aspect() / divider;
  const float h = camHorizontalBase - a * camHorizontalStretchStrenght;
  // A missing or empty slot is skipped, so a scene may fill in only some borders.
  auto place = [](const std::vector<Ref<GameObject>>& list, size_t i, Vector3 at) {
    if (i < list.size() && list[i]) list[i]->transform.SetPosition(at);
  };
  place(horizontalBorders, 1, {h, 0, 0});
  place(horizontalBorders, 0, {-h, 0, 0});
  place(verticalBorders, 1, {0, -(camVerticalBase - a * camVerticalStretchStrenght), 0});
  place(verticalBorders, 0,
        {0, camVerticalBase - camVerticalUpAdd - a * (camVerticalStretchStrenght / camVerticalUpShrink), 0});
}

}  // namespace inward
