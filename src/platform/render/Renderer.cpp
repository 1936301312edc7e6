/*
 * Keeps the lists of cameras, renderer components and overlays, draws them into a window or an
 * off-screen software surface, and saves finished frames as PNG screenshots. Every listed object
 * holds a back pointer to its one renderer, and the register and unregister pairs keep list and
 * pointer in step. With a window, OnRender refreshes the screen size, draws the frame, lays black
 * bars over the sides, takes due screenshots and presents; without one it draws only when a
 * screenshot is due. Both targets share the same screen size fields, so these must describe the
 * target before its viewport is set.
 */
#include "platform/render/Renderer.h"

// Sections:
//   [SECTION] Picture
//   [SECTION] Registration
//   [SECTION] Window and off-screen targets
//   [SECTION] Frame drawing
//   [SECTION] Screenshots

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/core/GameObject.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"
#include "platform/render/ScreenOverlay.h"

namespace inward {

// ---------------------------------------------------------------- [SECTION] Picture

std::uint32_t Picture::AtScreen(Vector2 screen) const {
  // Screen y counts up from the bottom while rows count down from the top: in a picture 100 high,
  // y = 0.5 gives floor(99.5) = row 99, the lowest. Floor rather than a bare cast keeps x = -0.5
  // at column -1; a cast would pull it into column 0.
  const int x = static_cast<int>(std::floor(screen.x));
  const int row = static_cast<int>(std::floor(static_cast<float>(height) - screen.y));
  return At(x, row);
}

bool Picture::SavePng(const std::string& path) const {
  if (Empty()) {
    Debug::LogError("SCREENSHOT (" + path + ") HAS NO PICTURE");
    return false;
  }
  const size_t slash = path.find_last_of('/');
  // A path without a slash, or with its only slash in front, names no directory to create.
  if (slash != std::string::npos && slash > 0) Files::CreateDirectory(path.substr(0, slash));
  // The surface borrows the picture's pixels instead of copying them, so argb must stay alive and
  // unresized until the surface is freed. The cast is there because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Debug::LogError("SCREENSHOT (" + path + ") SURFACE FAILED: " + SDL_GetError());
    return false;
  }
  // The result is kept rather than returned at once, so the surface is freed on failure as well.
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Debug::LogError("SCREENSHOT (" + path + ") COULD NOT BE WRITTEN: " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

// Builds the matrix from three transformed points: the origin gives the translation, and the other
// two minus the origin give the axes. An object at (5, 2) with scale 2 and no rotation maps (1, 0)
// to (7, 2), so its x axis is (2, 0).
Affine2D RendererPass::ObjectToWorld(const GameObject& object) {
  const Transform& t = object.transform;
  const Vector3 o = t.TransformPoint({0, 0, 0});
  const Vector3 x = t.TransformPoint({1, 0, 0});
  const Vector3 y = t.TransformPoint({0, 1, 0});
  Affine2D m{x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
  // Turns about x or y (card flips) squash the picture; folded into the object's own axes.
  float fx = 1, fy = 1;
  // Turns of the parents count too, and their cosines multiply: 60 degrees about y on both object
  // and parent gives 0.5 * 0.5 = 0.25 of the width. Past 90 degrees the factor is negative and
  // mirrors the picture.
  for (const GameObject* g = &object; g; g = g->Parent()) {
    const Vector3 e = g->transform.LocalEulerAngles();
    if (e.y != 0) fx *= std::cos(e.y * Mathf::Deg2Rad);
    if (e.x != 0) fy *= std::cos(e.x * Mathf::Deg2Rad);
  }
  if (fx != 1 || fy != 1) m = m * Affine2D::Scale({fx, fy});
  return m;
}

// ---------------------------------------------------------------- [SECTION] Registration

Renderer::Renderer(Engine& e) : engine(e), font(Font::DefaultPath(), Font::DefaultBoldPath()) {}

// Back pointers are cleared first, so objects that outlive the renderer don't unregister from a
// dead one. Then each device goes before the SDL renderer it was built on, and each SDL renderer
// before its window or surface.
Renderer::~Renderer() {
  for (RendererComponent* r : renderers) r->owner = nullptr;
  for (Camera* c : cameras) c->owner = nullptr;
  for (ScreenOverlay* o : overlays) o->overlayOwner = nullptr;
  windowDevice.reset();
  if (windowRenderer) SDL_DestroyRenderer(windowRenderer);
  window.Close();
  offscreenDevice.reset();
  if (offscreenRenderer) SDL_DestroyRenderer(offscreenRenderer);
  if (offscreenSurface) SDL_FreeSurface(offscreenSurface);
}

Renderer& Renderer::Current() { return Engine::Current().Service<Renderer>(); }

// Registering twice is a no-op, and registering with a second renderer first leaves the old one,
// so a component is never in two lists.
void Renderer::Register(RendererComponent* r) {
  if (r->owner == this) return;
  if (r->owner) r->owner->Unregister(r);
  r->owner = this;
  renderers.push_back(r);
}

void Renderer::Unregister(RendererComponent* r) {
  if (r->owner != this) return;
  r->owner = nullptr;
  auto it = std::find(renderers.begin(), renderers.end(), r);
  if (it != renderers.end()) {
    *it = renderers.back();  // order is restored by the sort at draw time
    renderers.pop_back();
  }
}

void Renderer::RegisterCamera(Camera* c) {
  if (c->owner == this) return;
  if (c->owner) c->owner->UnregisterCamera(c);
  c->owner = this;
  cameras.push_back(c);
}

void Renderer::UnregisterCamera(Camera* c) {
  if (c->owner != this) return;
  c->owner = nullptr;
  auto it = std::find(cameras.begin(), cameras.end(), c);
  if (it != cameras.end()) cameras.erase(it);  // order kept: the first enabled camera wins ties
}

void Renderer::RegisterOverlay(ScreenOverlay* o) {
  if (o->overlayOwner == this) return;
  if (o->overlayOwner) o->overlayOwner->UnregisterOverlay(o);
  o->overlayOwner = this;
  overlays.push_back(o);
}

void Renderer::UnregisterOverlay(ScreenOverlay* o) {
  if (o->overlayOwner != this) return;
  o->overlayOwner = nullptr;
  auto it = std::find(overlays.begin(), overlays.end(), o);
  if (it != overlays.end()) overlays.erase(it);
}

// The first active camera tagged MainCamera wins, otherwise the first active one; null when there
// is none.
Camera* Renderer::MainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras) {  // kept in enable order
    if (!c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
    if (c->gameObject->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<ScreenOverlay*> Renderer::Overlays() const {
  std::vector<ScreenOverlay*> out;
  for (ScreenOverlay* o : overlays) {
    if (o->OverlayVisible()) out.push_back(o);
  }
  // std::sort may reorder equal elements, so creation order settles ties and keeps the stacking
  // the same from frame to frame.
  std::sort(out.begin(), out.end(), [](const ScreenOverlay* a, const ScreenOverlay* b) {
    if (a->OverlayOrder() != b->OverlayOrder()) return a->OverlayOrder() < b->OverlayOrder();
    return a->OverlayCreation() < b->OverlayCreation();
  });
  return out;
}

ScreenOverlay::~ScreenOverlay() { UnlistOverlay(); }

void ScreenOverlay::ListOverlay(Renderer& renderer) { renderer.RegisterOverlay(this); }

void ScreenOverlay::UnlistOverlay() {
  if (overlayOwner) overlayOwner->UnregisterOverlay(this);
}

// ---------------------------------------------------------------- [SECTION] Window and off-screen targets

bool Renderer::OpenWindow(const std::string& title, int width, int height) {
  if (HasWindow()) return true;
  if (!window.Open(title, width, height)) return false;
  windowRenderer = SDL_CreateRenderer(window.Sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  vsync = windowRenderer != nullptr;
  if (!windowRenderer) {
    Debug::LogWarning(std::string("RENDERER: NO ACCELERATED RENDERER (") + SDL_GetError() + "); DRAWING IN SOFTWARE");
    windowRenderer = SDL_CreateRenderer(window.Sdl(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (!windowRenderer) {
    Debug::LogError(std::string("RENDERER: NO RENDERER FOR THE WINDOW: ") + SDL_GetError());
    window.Close();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(windowRenderer, &info) == 0) {
    // Asking for vsync doesn't guarantee it; the flags the renderer reports decide.
    vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    Debug::Log(std::string("RENDERER: ") + (info.name ? info.name : "?") + (vsync ? " WITH VSYNC" : ""));
  }
  windowDevice = std::make_unique<RendererDevice>(windowRenderer, font);
  RefreshScreenSize();
  return true;
}

void Renderer::SetOffscreenSize(int width, int height) {
  // Only the size is stored here; Offscreen() rebuilds the surface when it next finds a mismatch.
  // While a window is open, the screen size keeps following the window.
  offscreenWidth = std::clamp(width, 1, 8192);
  offscreenHeight = std::clamp(height, 1, 8192);
  RefreshScreenSize();
}

void Renderer::SetMaxAspect(float aspect) {
  // Zero, or a negative value raised to zero, means no limit.
  maxAspect = std::max(0.f, aspect);
  RefreshScreenSize();
}

void Renderer::RefreshScreenSize() {
  int w = offscreenWidth, h = offscreenHeight;
  if (windowRenderer) {
    int ww = 0, wh = 0;
    // When the window gives no usable size, the last good one stays in force.
    if (SDL_GetRendererOutputSize(windowRenderer, &ww, &wh) != 0 || ww <= 0 || wh <= 0) return;
    w = ww;
    h = wh;
  }
  outputWidth = w;
  screenHeight = h;
  screenWidth = w;
  screenOffsetX = 0;
  // Wider outputs are narrowed and centred: 2560x1080 with a limit of 16/9 gives a width of 1920
  // and an offset of 320. The half pixel of slack keeps rounding from producing a sliver of a bar.
  if (maxAspect > 0 && static_cast<float>(w) > static_cast<float>(h) * maxAspect + 0.5f) {
    screenWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * maxAspect)));
    screenOffsetX = (w - screenWidth) / 2;
  }
}

void Renderer::SetViewport(SDL_Renderer* renderer) {
  if (screenOffsetX == 0 && screenWidth == outputWidth) {
    SDL_RenderSetViewport(renderer, nullptr);
    return;
  }
  const SDL_Rect viewport{screenOffsetX, 0, screenWidth, screenHeight};
  SDL_RenderSetViewport(renderer, &viewport);
}

void Renderer::DrawBars(SDL_Renderer* renderer) {
  // Fills are placed relative to the viewport and clipped to it, so the bars need the full target
  // back.
  SDL_RenderSetViewport(renderer, nullptr);
  if (screenOffsetX == 0 && screenWidth == outputWidth) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // The right bar takes what is left over, so an odd remainder is covered too: 641 spare pixels
  // split into 320 and 321.
  const SDL_Rect bars[2] = {{0, 0, screenOffsetX, screenHeight},
                            {screenOffsetX + screenWidth, 0, outputWidth - screenOffsetX - screenWidth, screenHeight}};
  SDL_RenderFillRects(renderer, bars, 2);
}

RendererDevice* Renderer::Offscreen() {
  // The renderer draws into the surface, so it is destroyed before the surface is freed.
  if (offscreenSurface && (offscreenSurface->w != offscreenWidth || offscreenSurface->h != offscreenHeight)) {
    offscreenDevice.reset();
    SDL_DestroyRenderer(offscreenRenderer);
    SDL_FreeSurface(offscreenSurface);
    offscreenRenderer = nullptr;
    offscreenSurface = nullptr;
  }
  if (offscreenDevice) return offscreenDevice.get();
  // A software renderer over a plain surface needs no video driver and no display.
  offscreenSurface = SDL_CreateRGBSurfaceWithFormat(0, offscreenWidth, offscreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!offscreenSurface) {
    Debug::LogError(std::string("RENDERER: OFF-SCREEN SURFACE FAILED: ") + SDL_GetError());
    return nullptr;
  }
  offscreenRenderer = SDL_CreateSoftwareRenderer(offscreenSurface);
  if (!offscreenRenderer) {
    Debug::LogError(std::string("RENDERER: SOFTWARE RENDERER FAILED: ") + SDL_GetError());
    // Freeing the surface here lets the next call start again from nothing.
    SDL_FreeSurface(offscreenSurface);
    offscreenSurface = nullptr;
    return nullptr;
  }
  offscreenDevice = std::make_unique<RendererDevice>(offscreenRenderer, font);
  return offscreenDevice.get();
}

// ---------------------------------------------------------------- [SECTION] Frame drawing

void Renderer::OnInput() { RefreshScreenSize(); }

void Renderer::DrawFrame(RendererDevice& device) {
  Camera* cam = MainCamera();
  device.BeginFrame(cam ? cam->backgroundColor : Color::Black(), engine.time.frameCount);
  RendererPass pass{device, device.Width(), device.Height(), {}, 0, engine.time.frameCount, {}};
  if (pass.width <= 0 || pass.height <= 0) return;
  if (cam) {
    pass.worldToPixels = cam->WorldToPixels(pass.width, pass.height);
    // The orthographic size is half the visible height: 1080 pixels at size 5 give 108 pixels per
    // unit. The lower bound prevents a division by zero.
    pass.pixelsPerUnit = static_cast<float>(pass.height) / (2.f * std::max(1e-6f, cam->orthographicSize));
    sorted.assign(renderers.begin(), renderers.end());
    std::sort(sorted.begin(), sorted.end(), [](const RendererComponent* a, const RendererComponent* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      // Unregister shuffles the list, so creation order has to break ties between equal sorting
      // orders.
      return a->CreationIndex() < b->CreationIndex();
    });
    for (RendererComponent* r : sorted) {
      // A renderer drawn here may disable another; the list copy keeps the walk safe, the check
      // skips the ones that went.
      if (r->owner == this && r->IsActiveAndEnabled() && !r->IsDestroyed()) r->Draw(pass);
    }
  }
  // Overlays come after the scene, so they lie on top, and they are drawn even without a camera.
  for (ScreenOverlay* overlay : Overlays()) overlay->DrawOverlay(pass);
  device.EndFrame();
  ++framesDrawn;
}

void Renderer::OnRender() {
  if (windowDevice) {
    RefreshScreenSize();
    SetViewport(windowRenderer);
    DrawFrame(*windowDevice);
    DrawBars(windowRenderer);
    // Pixels are read before presenting, because SDL doesn't keep the back buffer's contents
    // afterwards. The bars are already in the picture.
    if (AnyScreenshotDue()) TakeDueScreenshots(true);
    SDL_RenderPresent(windowRenderer);
    return;
  }
  if (!AnyScreenshotDue()) return;
  RendererDevice* device = Offscreen();
  if (!device) {
    TakeDueScreenshots(false);  // marks them failed
    return;
  }
  SetViewport(offscreenRenderer);
  DrawFrame(*device);
  DrawBars(offscreenRenderer);
  TakeDueScreenshots(false);
}

Picture Renderer::RenderPicture() {
  if (!RenderOffscreen()) return {};
  return ReadOffscreen();
}

bool Renderer::RenderOffscreen() {
  RendererDevice* device = Offscreen();
  if (!device) return false;
  const int keepW = screenWidth, keepH = screenHeight, keepX = screenOffsetX, keepOut = outputWidth;
  // Cameras and canvases size themselves from the picture drawn.
  SDL_Renderer* const keepWindow = windowRenderer;
  // With the window renderer hidden, RefreshScreenSize takes the off-screen size. The pointer is
  // put back before drawing, and the saved window sizes after it.
  windowRenderer = nullptr;
  RefreshScreenSize();
  windowRenderer = keepWindow;
  SetViewport(offscreenRenderer);
  DrawFrame(*device);
  DrawBars(offscreenRenderer);
  screenWidth = keepW;
  screenHeight = keepH;
  screenOffsetX = keepX;
  outputWidth = keepOut;
  return true;
}

Picture Renderer::ReadOffscreen() const {
  Picture p;
  if (!offscreenSurface) return p;
  p.width = offscreenSurface->w;
  p.height = offscreenSurface->h;
  p.argb.resize(static_cast<size_t>(p.width) * p.height);
  if (SDL_MUSTLOCK(offscreenSurface)) SDL_LockSurface(offscreenSurface);
  const auto* base = static_cast<const std::uint8_t*>(offscreenSurface->pixels);
  for (int row = 0; row < p.height; ++row) {
    // Rows are copied one by one because the surface's pitch may be larger than width * 4 bytes.
    const auto* src = reinterpret_cast<const std::uint32_t*>(base + static_cast<size_t>(row) * offscreenSurface->pitch);
    std::copy(src, src + p.width, p.argb.begin() + static_cast<size_t>(row) * p.width);
  }
  for (std::uint32_t& px : p.argb) px |= 0xFF000000u;  // a frame is opaque whatever the target keeps in alpha
  if (SDL_MUSTLOCK(offscreenSurface)) SDL_UnlockSurface(offscreenSurface);
  return p;
}

Picture Renderer::ReadWindow() const {
  Picture p;
  if (!windowRenderer) return p;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(windowRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return p;
  p.width = w;
  p.height = h;
  p.argb.resize(static_cast<size_t>(w) * h);
  if (SDL_RenderReadPixels(windowRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(), w * 4) != 0) {
    Debug::LogError(std::string("SCREENSHOT: WINDOW PIXELS COULD NOT BE READ: ") + SDL_GetError());
    return {};
  }
  // Window targets often have no alpha (read back as 0); the picture is opaque, as off-screen.
  for (std::uint32_t& px : p.argb) px |= 0xFF000000u;
  return p;
}

// ---------------------------------------------------------------- [SECTION] Screenshots

void Renderer::ScheduleScreenshot(std::string path, double unscaledSeconds) {
  Screenshot s;
  s.path = std::move(path);
  // A negative time becomes 0, which is due at the next OnRender.
  s.atSeconds = std::max(0.0, unscaledSeconds);
  screenshots.push_back(std::move(s));
}

bool Renderer::AnyScreenshotDue() const {
  const double now = engine.time.unscaledTime + 1e-9;  // 12 frames of 1/60 s are 0.2 s, give or take a bit
  for (const Screenshot& s : screenshots) {
    if (!s.taken && s.atSeconds <= now) return true;
  }
  return false;
}

void Renderer::TakeDueScreenshots(bool fromWindow) {
  const double now = engine.time.unscaledTime;
  Picture picture;
  bool read = false;
  for (Screenshot& s : screenshots) {
    // Uses the same tolerance as AnyScreenshotDue; a stricter test here would draw off-screen
    // frames for a screenshot that is then not taken.
    if (s.taken || s.atSeconds > now + 1e-9) continue;
    // Pixels are read once, at the first due entry, and shared by all screenshots due in this
    // frame. The flag also keeps a failed read from being repeated.
    if (!read) {
      picture = fromWindow ? ReadWindow() : ReadOffscreen();
      read = true;
    }
    // Marked as taken whether or not saving works, so a failure is not retried every frame;
    // `written` holds the outcome.
    s.taken = true;
    s.takenAtSeconds = now;
    s.written = picture.SavePng(s.path);
    if (s.written) Debug::Log("SCREENSHOT " + s.path + " AT " + std::to_string(now) + " S");
  }
}

}  // namespace inward
