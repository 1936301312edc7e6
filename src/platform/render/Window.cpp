#include "platform/render/Window.h"

#include "platform/io/Debug.h"

namespace inward {

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height) {
  Close();
  // Touch reaches the game as the primary mouse button, so one pointer serves both.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("WINDOW: SDL VIDEO COULD NOT START: ") + SDL_GetError());
    return false;
  }
  videoStarted = true;
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window) {
    Debug::LogError(std::string("WINDOW: COULD NOT BE OPENED: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window, 180, 320);
  return true;
}

void Window::Close() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted = false;
}

int Window::Width() const {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return h;
}

}  // namespace inward
