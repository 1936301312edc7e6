#pragma once
// OnlinePlayerInformation: one entry of an online board as the answer gives it, every field still
// text: the position (counted from 0), the name and the score.
#include <string>

namespace inward {

struct OnlinePlayerInformation {
  std::string rank = " -no- ";
  std::string name = " -no- ";
  std::string score = " -no- ";
  bool operator==(const OnlinePlayerInformation&) const = default;
};

}  // namespace inward
