#pragma once
// Window: the game's one SDL window (portrait, resizable) and the video subsystem it needs.
// Headless runs never make one, so they need no display.
#include <SDL.h>

#include <string>

namespace inward {

class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts SDL video and opens the window, `width` x `height` pixels. False (logged with SDL's
  // reason) when either fails; the object then holds nothing.
  bool Open(const std::string& title, int width, int height);
  void Close();
  bool IsOpen() const { return window != nullptr; }
  SDL_Window* Sdl() const { return window; }
  // Size in window coordinates (pointer events use these); 0 x 0 when closed.
  int Width() const;
  int Height() const;

private:
  SDL_Window* window = nullptr;
  bool videoStarted = false;
};

}  // namespace inward
