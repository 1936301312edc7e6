#pragma once
// RandomName_v001: random alphanumeric names from the quartered draw (so a seed replays them).
#include <string>

namespace inward {

class RandomName_v001 {
public:
  // `length` characters (none for length <= 0), each from RandomizeLetter.
  static std::string GenerateRandomName(int length);
  // Draws Quorvel_v012::Random(48, 122) until the code is a digit or an ASCII letter.
  static char RandomizeLetter();
};

}  // namespace inward
