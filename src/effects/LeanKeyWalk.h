#pragma once
// LeanKeyWalk: the keyframe walk of LeanSpotAnimations and LeanColorAnimations: each keyframe for
// its duration (game seconds), wrapping at the end of the list.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace inward {

class LeanKeyWalk {
public:
  int Current() const { return current; }

protected:
  template <class K>
  void Walk(const std::vector<K>& frames, float delta) {
    if (frames.empty()) return;
    elapsed += delta;
    // A list of zero-length frames must not spin: at most one pass a frame.
    for (std::size_t guard = 0; guard < frames.size(); ++guard) {
      if (current >= static_cast<int>(frames.size())) current = 0;
      const float d = frames[static_cast<std::size_t>(current)].duration;
      if (elapsed < d) return;
      elapsed -= std::max(0.f, d);
      current = (current + 1) % static_cast<int>(frames.size());
    }
  }

private:
  int current = 0;
  float elapsed = 0;
};

}  // namespace inward
