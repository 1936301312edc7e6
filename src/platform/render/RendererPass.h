#pragma once
// RendererPass: what a drawing component gets for one frame's draw: the device, the picture
// size and the camera's map from world units to pixels.
#include <cstdint>
#include <vector>

#include "platform/math/Affine2D.h"
#include "platform/math/Math.h"

namespace inward {

class GameObject;
class RendererDevice;

struct RendererPass {
  RendererDevice& device;
  int width = 0, height = 0;   // pixels
  Affine2D worldToPixels;      // camera: world units to pixels (origin top-left, y down)
  float pixelsPerUnit = 0;     // 0 when no camera is drawing
  std::uint64_t frame = 0;
  std::vector<Vector2> scratch;  // reusable triangle buffer

  // Screen points (pixels, origin bottom-left, y up) to device pixels (origin top-left).
  static Affine2D ScreenToPixels(int height) { return {1, 0, 0, -1, 0, static_cast<float>(height)}; }
  // The object's local space to world, with the x and y Euler angles folded in as a squash
  // (cos of the angle) so a turn about x or y reads as a flip.
  static Affine2D ObjectToWorld(const GameObject& object);
};

}  // namespace inward
