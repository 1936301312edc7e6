#pragma once
// RectTransform: the rectangle of an interface object inside its parent's rectangle, in canvas
// units (see Canvas), the way layout engines anchor widgets:
//   the anchors mark a box in the parent rect (fractions: (0,0) lower-left, (1,1) upper-right);
//   size = the anchor box's size + sizeDelta;
//   the pivot (fractions of the own rect) sits at the anchor box's point at `pivot`, moved by
//   anchoredPosition.
// The object's Transform adds to this: its local position moves the pivot further (canvas units),
// its local z rotation and scale apply about the pivot (x and y turns squash, as in the world).
// That lets transform animations move, grow and turn widgets.
// An object under a canvas without a RectTransform takes its parent's rectangle.
#include <array>

#include "platform/math/Affine2D.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

// A rectangle's space: local canvas units with the origin at the pivot, and where they land on
// screen (pixels, origin lower-left).
struct UiSpace {
  Affine2D toScreen;
  Rect rect;           // the rectangle in its local units
  bool valid = false;  // false: not under an active canvas
};

class RectTransform : public Component {
public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // Anchors at the parent's corners, no offsets: the rect fills its parent.
  void Stretch();
  // Anchors and pivot at one point of the parent (fractions), rect of `size`, placed at `position`.
  void Place(Vector2 anchor, Vector2 size, Vector2 position = {});

  // This rect's space inside a parent space.
  UiSpace SpaceIn(const UiSpace& parent) const;
  // Walks up to the root canvas at the current screen size; invalid when there is none.
  UiSpace ComputeSpace() const;
  // The rectangle in local units (Unity's `rect`); empty when not under a canvas.
  Rect LocalRect() const { return ComputeSpace().rect; }
  // Corners on screen: lower-left, upper-left, upper-right, lower-right. Zero when not under a canvas.
  std::array<Vector2, 4> ScreenCorners() const;
  // Bounding box of the corners.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // The space of any object under a canvas (with or without a RectTransform).
  static UiSpace SpaceOf(const class GameObject& object);
  static std::array<Vector2, 4> Corners(const UiSpace& space);
  static bool Contains(const UiSpace& space, Vector2 screen);
};

}  // namespace inward
