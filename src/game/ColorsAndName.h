#pragma once
// ColorsAndName: one entry of the colour table: the name the player reads and the colour itself.
#include <string>

#include "platform/math/Math.h"

namespace inward {

struct ColorsAndName {
  std::string name;
  Color color = Color::White();
  bool operator==(const ColorsAndName&) const = default;
};

}  // namespace inward
