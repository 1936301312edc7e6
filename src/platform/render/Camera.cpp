/*
 * Maps between world units and pixels for an orthographic view, and lists the camera with the
 * current renderer while it is enabled. WorldToScreen builds the one transform that the point
 * conversions and WorldToPixels share; it is applied forwards, or inverted to go from screen to
 * world.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererPass.h"

namespace inward {

Camera::~Camera() {
  if (owner) owner->UnregisterCamera(this);
}

void Camera::OnEnable() { Renderer::Current().RegisterCamera(this); }

void Camera::OnDisable() {
  if (owner) owner->UnregisterCamera(this);
}

Affine2D Camera::WorldToScreen(int width, int height) const {
  const float h = static_cast<float>(std::max(1, height));
  // A half height of 5 on a picture 600 pixels high gives 600 / 10 = 60; the floor keeps a zero
  // size from dividing by zero.
  const float ppu = h / (2.f * std::max(1e-6f, orthographicSize));
  const Vector3 p = transform->Position();
  // Read from right to left: move the camera to the origin, undo its turn, scale to pixels, then
  // shift the origin to the picture's centre.
  return Affine2D::Translation({0.5f * static_cast<float>(width), 0.5f * h}) * Affine2D::Scale({ppu, ppu}) *
         Affine2D::Rotation(-transform->Rotation()) * Affine2D::Translation({-p.x, -p.y});
}

Affine2D Camera::WorldToPixels(int width, int height) const {
  return RendererPass::ScreenToPixels(height) * WorldToScreen(width, height);
}

float Camera::Aspect() const {
  const Renderer& r = Renderer::Current();
  return static_cast<float>(r.ScreenWidth()) / static_cast<float>(std::max(1, r.ScreenHeight()));
}

float Camera::PixelsPerUnit() const {
  return static_cast<float>(Renderer::Current().ScreenHeight()) / (2.f * std::max(1e-6f, orthographicSize));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Renderer& r = Renderer::Current();
  const Vector2 w = WorldToScreen(r.ScreenWidth(), r.ScreenHeight()).Inverse().Apply({screen.x, screen.y});
  return {w.x, w.y, transform->Position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Renderer& r = Renderer::Current();
  const Vector2 s = WorldToScreen(r.ScreenWidth(), r.ScreenHeight()).Apply({world.x, world.y});
  return {s.x, s.y, world.z - transform->Position().z};
}

Camera* Camera::Main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Renderer* r = e->FindService<Renderer>();
  return r ? r->MainCamera() : nullptr;
}

}  // namespace inward
