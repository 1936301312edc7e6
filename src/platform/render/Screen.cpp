#include "platform/render/Screen.h"

#include <SDL.h>

namespace inward {
namespace {
bool keptAwake = false;  // mirrors SDL's own process-wide switch
}

void Screen::KeepAwake(bool value) {
  keptAwake = value;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // headless: nothing to keep awake
  if (value) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool Screen::KeptAwake() { return keptAwake; }

}  // namespace inward
