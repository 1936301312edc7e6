#pragma once
// Camera: an orthographic view of the world plane. It looks at its object's position (x, y),
// turned by its z rotation; `orthographicSize` is half the view's height in world units and the
// width follows from the screen's aspect ratio.
//
// Screen points are pixels with the origin at the lower-left corner of the window (or the
// off-screen picture), y up, the way Input reports the pointer. Camera::Main() is the one the
// renderer draws with: the first active camera tagged "MainCamera", else the first active one.
#include "platform/math/Affine2D.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

class Renderer;

class Camera : public Component {
public:
  ~Camera() override;

  float orthographicSize = 5.f;
  Color backgroundColor{0.08f, 0.09f, 0.12f, 1.f};

  // Screen width / height of the current picture.
  float Aspect() const;
  // Pixels per world unit at the current picture size.
  float PixelsPerUnit() const;
  // z: the camera's z plus screen.z (an orthographic view has no depth), as engines do.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // z of the result: world.z minus the camera's z.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same maps for an explicit picture size (the renderer's, a screenshot's).
  Affine2D WorldToScreen(int width, int height) const;
  Affine2D WorldToPixels(int width, int height) const;

  // May be null (no active camera).
  static Camera* Main();

protected:
  void OnEnable() final;
  void OnDisable() final;

private:
  friend class Renderer;
  Renderer* owner = nullptr;  // set while listed; cleared by the renderer when it goes first
};

}  // namespace inward
