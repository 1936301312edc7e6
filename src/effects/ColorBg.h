#pragma once
// ColorBg: at creation shows a random few of its colour shapes, each mirrored at random: passes
// over `imgList` show each shape with a chance of 2 in 10 and count it, until the count reaches 6,
// or a pass ends with at least 3.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace inward {

class GameObject;

class ColorBg : public Component {
public:
  std::vector<Ref<GameObject>> imgList;
  int genAmm = 0;

protected:
  void Start() override;
};

}  // namespace inward
