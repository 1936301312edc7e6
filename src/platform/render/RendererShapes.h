#pragma once
// RendererShapes: the triangles of the procedural sprite shapes, and the clipping that interface
// images use for their fill amount. Meshes are triangle lists (three points per triangle) in the
// sprite's unit square [-0.5, 0.5] x [-0.5, 0.5], y up.
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

namespace inward {

class RendererShapes {
public:
  // Appends the triangles of `sprite` to `out`. `pixelExtent` is the size the unit square will
  // have on screen (pixels along its local x and y); it sets how finely curves are cut and keeps
  // rounded corners round on a stretched square. A texture sprite gives the whole square; an
  // empty sprite gives nothing.
  static void Build(const Sprite& sprite, Vector2 pixelExtent, std::vector<Vector2>& out);

  // Keeps the pieces of the triangles where Dot(normal, p) <= offset.
  static void ClipHalfPlane(std::vector<Vector2>& triangles, Vector2 normal, float offset);
  // Keeps the pieces inside the wedge around the origin that starts at `startDegrees` and sweeps
  // `sweepDegrees` counter-clockwise (negative: clockwise). |sweep| >= 360 keeps everything,
  // 0 keeps nothing.
  static void ClipWedge(std::vector<Vector2>& triangles, float startDegrees, float sweepDegrees);

  // Cuts the triangles along the lines Dot(normal, p) = k / slices (k whole) and appends the pieces
  // to `out`; points on a cut lie exactly on it for both neighbours. A gradient's colour changes
  // only along its direction, so pieces that thin across it can take their colour from their
  // corners.
  static void SplitAlong(const std::vector<Vector2>& triangles, Vector2 normal, int slices, std::vector<Vector2>& out);

  // Segments of a full circle of `radiusPixels`: enough for a smooth edge, a multiple of 4.
  static int CircleSegments(float radiusPixels);
};

}  // namespace inward
