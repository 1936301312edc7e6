/*
 * Builds names by appending one accepted character after another.
 */
#include "toolkit/RandomName_v001.h"

#include "toolkit/Quorvel_v012.h"

namespace inward {

std::string RandomName_v001::GenerateRandomName(int length) {
  std::string name;
  for (int i = 0; i < length; ++i) name += RandomizeLetter();
  return name;
}

char RandomName_v001::RandomizeLetter() {
  // Codes 58 to 64 and 91 to 96 are punctuation, so they are redrawn.
  for (;;) {
    const int code = Quorvel_v012::Random(48, 122);
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122)) return static_cast<char>(code);
  }
}

}  // namespace inward
