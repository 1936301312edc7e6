#pragma once
// RaySoundList: a named set of RaySoundHandler sounds (RandomPlay draws from one).
#include <string>
#include <vector>

#include "toolkit/RayMainSound.h"

namespace inward {

struct RaySoundList {
  std::string setName;
  std::vector<RayMainSound> sounds;
};

}  // namespace inward
