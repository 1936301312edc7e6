#pragma once
// CameraMapScroll: places its object along a line by `position` (0..1 from `start` to `end`):
// at (0, height, p) when `isX`, else at (0, p, yHeight). It moves only when p changes, or once
// when `forceUpdate` is set.
#include "platform/core/Component.h"

namespace inward {

class CameraMapScroll : public Component {
public:
  bool isX = true;
  float start = -250, end = 195;
  float height = 50, yHeight = -13;
  float position = 0;
  float storedPosition = 0;
  bool forceUpdate = false;

protected:
  void Update() override;
};

}  // namespace inward
