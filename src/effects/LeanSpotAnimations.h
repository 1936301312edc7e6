#pragma once
// LeanSpotAnimations and LeanColorAnimations: walk through their keyframe lists, each keyframe for
// its duration (game seconds), wrapping at the end, without moving or colouring anything: scenes
// author them as placeholders of tweens.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

struct LeanPositionKeyFrame {
  Vector3 position{};
  float duration = 1;
};

struct LeanColorKeyFrame {
  Color color = Color::White();
  float duration = 1;
};

// The keyframe walk both share.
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

class LeanSpotAnimations : public Component, public LeanKeyWalk {
public:
  std::vector<LeanPositionKeyFrame> keyFrames;

protected:
  void Update() override;
};

class LeanColorAnimations : public Component, public LeanKeyWalk {
public:
  std::vector<LeanColorKeyFrame> keyFrames;

protected:
  void Update() override;
};

}  // namespace inward
