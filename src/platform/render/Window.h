#pragma once
// Window: the game's one SDL window (portrait, resizable) and the video subsystem it needs.
// Headless runs never make one, so they need no display.
#include <SDL.h>

#include <string>

namespace inward {

// Where the window was and how large, kept in the data folder between runs ("window.json").
struct WindowGeometry {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool hasPosition = false;  // false: centred
  bool fullscreen = false;

  static constexpr int minWidth = 180, minHeight = 320;
  static constexpr int maxSide = 16384;

  // A default-sized, centred window when the file is missing; a damaged file (not JSON, too
  // large, sizes out of range) is logged and gives the same default. Never fails.
  static WindowGeometry Read(const std::string& path, int defaultWidth, int defaultHeight);
  // Atomically (Files::WriteAtomic); false when it could not be written (logged).
  bool Write(const std::string& path) const;
};

class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts SDL video and opens the window, `width` x `height` pixels. False (logged with SDL's
  // reason) when either fails; the object then holds nothing.
  bool Open(const std::string& title, int width, int height);
  // Moves and sizes the open window as the geometry says (centred without a place), then full
  // screen when it says so.
  void Apply(const WindowGeometry& geometry);
  void Close();
  bool IsOpen() const { return window != nullptr; }
  SDL_Window* Sdl() const { return window; }
  // Size in window coordinates (pointer events use these); 0 x 0 when closed.
  int Width() const;
  int Height() const;

  // Desktop full screen on and off (F11). False (logged) when SDL refuses.
  bool SetFullscreen(bool on);
  bool ToggleFullscreen() { return SetFullscreen(!IsFullscreen()); }
  bool IsFullscreen() const;
  // The window's place and size now; in full screen the last windowed ones, so a run that ends
  // in full screen comes back to its window when full screen is left.
  WindowGeometry Geometry() const;

private:
  void RememberWindowed();

  SDL_Window* window = nullptr;
  bool videoStarted = false;
  WindowGeometry windowed;  // the last place and size out of full screen
};

}  // namespace inward
