#pragma once
// Renderer: the engine service that draws a frame. Order of a frame's picture:
//   1. clear to the main camera's background colour (black without a camera)
//   2. world renderers (SpriteRenderer, WorldText) of the main camera, by sortingOrder, then by
//      creation order
//   3. root canvases (screen-space interface) by their sortingOrder, then creation order; inside
//      one, objects in hierarchy order (parents under children, earlier siblings under later ones)
//
// Where it draws:
//   windowed (after OpenWindow): every frame into the window, then presents it;
//   otherwise (headless runs, tests): nothing, unless a screenshot is due this frame or a picture
//   is asked for; then into an off-screen software surface of SetOffscreenSize (540 x 960 by
//   default). Both go through the same drawing code (DrawFrame over a RendererDevice).
// Screenshots are PNG files written at the first frame whose real (unscaled) time is at or past
// the asked time.
//
// Drawing components register themselves while active and enabled; nothing scans the scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/math/Math.h"
#include "platform/render/Window.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace inward {

class Camera;
class ScreenOverlay;
class RendererComponent;
class RendererDevice;

// A captured frame: 0xAARRGGBB pixels, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;

  bool Empty() const { return argb.empty(); }
  // 0 outside the picture.
  std::uint32_t At(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width || rowFromTop >= height) return 0;
    return argb[static_cast<size_t>(rowFromTop) * width + x];
  }
  // The pixel under a screen point (origin lower-left, y up, like Input and Camera).
  std::uint32_t AtScreen(Vector2 screen) const;
  // Writes a PNG; false (logged) on failure. Makes the file's folder when missing.
  bool SavePng(const std::string& path) const;
};

class Renderer : public EngineService {
public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The current engine's renderer (made on first use; cheap: SDL is touched only to draw).
  static Renderer& Current();

  static constexpr int defaultWidth = 540;
  static constexpr int defaultHeight = 960;

  // Windowed runs: opens the window and its renderer (accelerated with vsync when the system
  // has one, else software). False (logged) when no window can be made.
  bool OpenWindow(const std::string& title, int width = defaultWidth, int height = defaultHeight);
  bool HasWindow() const { return windowRenderer != nullptr; }
  Window& GetWindow() { return window; }
  // Whether the window's renderer waits for the display (the loop caps the rate otherwise).
  bool HasVsync() const { return vsync; }

  // Size of the off-screen picture when there is no window.
  void SetOffscreenSize(int width, int height);
  // The picture's size in pixels: the window's drawable size, else the off-screen size; with a
  // `maxAspect`, the letterboxed part of it that the game draws into.
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }
  // Pixels from the output's left edge to the letterboxed picture (0 without bars).
  int ScreenOffsetX() const { return screenOffsetX; }
  // The whole output (window drawable or off-screen surface), bars included.
  int OutputWidth() const { return outputWidth; }
  // > 0: the picture is at most this wide for its height (width / height); a wider output gets
  // black bars left and right, so a portrait game holds in a landscape window.
  void SetMaxAspect(float aspect);

  // Writes a PNG of the first frame at or after `unscaledSeconds` of real time.
  void ScheduleScreenshot(std::string path, double unscaledSeconds);
  struct Screenshot {
    std::string path;
    double atSeconds = 0;
    bool taken = false;
    bool written = false;
    double takenAtSeconds = 0;
  };
  const std::vector<Screenshot>& Screenshots() const { return screenshots; }

  // Draws the current state now into the off-screen surface and returns it (tests, tools).
  // Empty when the surface cannot be made (logged).
  Picture RenderPicture();
  // Draws the current state now into the off-screen surface without reading it back (benchmarks).
  bool RenderOffscreen();
  std::uint64_t FramesDrawn() const { return framesDrawn; }

  Font& GetFont() { return font; }
  // The camera the world is drawn with; may be null.
  Camera* MainCamera() const;

  // Visible overlays in drawing order (the last one is on top).
  std::vector<ScreenOverlay*> Overlays() const;
  std::size_t RegisteredCount() const { return renderers.size(); }

  void OnInput() override;
  void OnRender() override;

private:
  // The drawing components list themselves while active and enabled.
  friend class RendererComponent;
  friend class Camera;
  friend class ScreenOverlay;
  void Register(RendererComponent* r);
  void Unregister(RendererComponent* r);
  void RegisterCamera(Camera* c);
  void UnregisterCamera(Camera* c);
  void RegisterOverlay(ScreenOverlay* o);
  void UnregisterOverlay(ScreenOverlay* o);

  void RefreshScreenSize();
  RendererDevice* Offscreen();
  void DrawFrame(RendererDevice& device);
  Picture ReadOffscreen() const;
  Picture ReadWindow() const;
  void TakeDueScreenshots(bool fromWindow);
  bool AnyScreenshotDue() const;

  Engine& engine;
  Font font;
  Window window;
  SDL_Renderer* windowRenderer = nullptr;
  std::unique_ptr<RendererDevice> windowDevice;
  bool vsync = false;

  SDL_Surface* offscreenSurface = nullptr;
  SDL_Renderer* offscreenRenderer = nullptr;
  std::unique_ptr<RendererDevice> offscreenDevice;
  int offscreenWidth = defaultWidth, offscreenHeight = defaultHeight;

  int screenWidth = defaultWidth, screenHeight = defaultHeight;
  int screenOffsetX = 0, outputWidth = defaultWidth;
  float maxAspect = 0;
  void SetViewport(SDL_Renderer* renderer);
  void DrawBars(SDL_Renderer* renderer);
  std::vector<RendererComponent*> renderers;
  std::vector<RendererComponent*> sorted;
  std::vector<Camera*> cameras;
  std::vector<ScreenOverlay*> overlays;
  std::vector<Screenshot> screenshots;
  std::uint64_t framesDrawn = 0;
};

}  // namespace inward
