#pragma once
// GameSpeedChange: a speed value the scenes carry; nothing reads it at present.
#include "platform/core/Component.h"

namespace inward {

class GameSpeedChange : public Component {
public:
  float speed = 2;
};

}  // namespace inward
