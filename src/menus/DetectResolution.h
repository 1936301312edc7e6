#pragma once
// DetectResolution: fits a camera and two pairs of border objects to the screen's aspect ratio
// a = width / height, at creation:
//   RatioConfiguration:   orthographic size = camRatioBase - a x camRatioStretchStrenght
//   BordersConfiguration: the right and left borders at +-(camHorizontalBase - a / divider x
//     camHorizontalStretchStrenght), the bottom one at -(camVerticalBase - a / divider x
//     camVerticalStretchStrenght), the top one at camVerticalBase - camVerticalUpAdd - a / divider
//     x (camVerticalStretchStrenght / camVerticalUpShrink).
// The game scene does not use it: its camera is fitted by the game controller (FixCameraSize) and
// its walls come from the board. It serves a scene of plain world pieces that must fill the screen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace inward {

class Camera;

class DetectResolution : public Component {
public:
  float camRatioBase = 10;
  float camRatioStretchStrenght = 1;
  float divider = 10;
  float camHorizontalBase = 10;
  float camHorizontalStretchStrenght = 1;
  float camVerticalBase = 10;
  float camVerticalUpAdd = 10;
  float camVerticalUpShrink = 10;
  float camVerticalStretchStrenght = 10;
  std::vector<Ref<GameObject>> horizontalBorders;  // [0] left, [1] right
  std::vector<Ref<GameObject>> verticalBorders;    // [0] top, [1] bottom
  Ref<Camera> cam;  // the object's own camera when empty
  float ratioValue = 0;

  void RatioConfiguration();
  void BordersConfiguration();

protected:
  void Start() override;

private:
  Camera* TheCamera();
};

}  // namespace inward
