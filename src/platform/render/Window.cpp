/*
 * Opens and closes the SDL window, and carries its place and size between runs as a small JSON
 * file. Apply and SetFullscreen act only on an open window, so Open has to succeed first. The
 * windowed rectangle is remembered before full screen is entered, which lets Geometry report it
 * while the window covers the desktop.
 */
#include "platform/render/Window.h"

#include <nlohmann/json.hpp>

#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"

namespace inward {

namespace {

// A few numbers: anything longer is not our file.
constexpr std::size_t kGeometryMaxBytes = 4096;

// Leaves `out` untouched on failure. The value is held as a long long until the range check has
// passed, so narrowing to int cannot change it. A number written as 800.0 is a float and is
// refused.
bool ReadInt(const nlohmann::json& j, const char* key, int low, int high, int& out) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  const auto v = it->get<long long>();
  if (v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

WindowGeometry WindowGeometry::Read(const std::string& path, int defaultWidth, int defaultHeight) {
  WindowGeometry fallback;
  fallback.width = defaultWidth;
  fallback.height = defaultHeight;
  if (!Files::Exists(path)) return fallback;
  std::string why;
  const std::optional<std::string> text = Files::ReadText(path, kGeometryMaxBytes, &why);
  std::optional<nlohmann::json> j;
  if (text) j = ParseBoundedJson(*text, kGeometryMaxBytes, 2, &why);
  WindowGeometry g;
  bool sound = j && j->is_object() && ReadInt(*j, "width", minWidth, maxSide, g.width) &&
               ReadInt(*j, "height", minHeight, maxSide, g.height);
  // A missing "x" is valid and leaves the window centred, but an "x" without a usable "y" condemns
  // the whole file.
  if (sound && j->contains("x")) {
    g.hasPosition = ReadInt(*j, "x", -maxSide, maxSide, g.x) && ReadInt(*j, "y", -maxSide, maxSide, g.y);
    sound = g.hasPosition;
  }
  if (sound && j->contains("fullscreen")) {
    sound = (*j)["fullscreen"].is_boolean();
    if (sound) g.fullscreen = (*j)["fullscreen"].get<bool>();
  }
  // The fallback is returned whole, so values read before the failure never mix with the defaults.
  if (!sound) {
    Debug::LogError("WINDOW: THE SAVED GEOMETRY (" + path + ") IS DAMAGED" + (why.empty() ? "" : ": " + why) +
                    "; THE DEFAULT SIZE IS USED");
    return fallback;
  }
  return g;
}

// Leaves out both x and y when there is no position, which Read takes as centred.
bool WindowGeometry::Write(const std::string& path) const {
  nlohmann::ordered_json j{{"width", width}, {"height", height}};
  if (hasPosition) {
    j["x"] = x;
    j["y"] = y;
  }
  j["fullscreen"] = fullscreen;
  if (!Files::WriteAtomic(path, std::string_view(j.dump() + "\n"))) {
    Debug::LogError("WINDOW: THE GEOMETRY COULD NOT BE SAVED TO " + path);
    return false;
  }
  return true;
}

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height) {
  Close();
  // Touch reaches the game as the primary mouse button, so one pointer serves both.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // Android's back button then arrives as a key event instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("WINDOW: SDL VIDEO COULD NOT START: ") + SDL_GetError());
    return false;
  }
  // Set before the window is created, so that Close on the failure path below also shuts the
  // subsystem down.
  videoStarted = true;
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window) {
    Debug::LogError(std::string("WINDOW: COULD NOT BE OPENED: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window, WindowGeometry::minWidth, WindowGeometry::minHeight);
  RememberWindowed();
  return true;
}

void Window::Apply(const WindowGeometry& geometry) {
  if (!window) return;
  // Full screen is left first because RememberWindowed records nothing while it is on.
  if (IsFullscreen()) SetFullscreen(false);
  SDL_SetWindowSize(window, geometry.width, geometry.height);
  if (geometry.hasPosition) {
    SDL_SetWindowPosition(window, geometry.x, geometry.y);
  } else {
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  RememberWindowed();
  if (geometry.fullscreen) SetFullscreen(true);
}

// The window goes before the subsystem it depends on. Both members are reset, so a repeated call
// does nothing, and Open and the destructor can call this in any state.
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

bool Window::IsFullscreen() const {
  // The desktop flag includes SDL's plain full-screen bit, so either kind of full screen counts.
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::RememberWindowed() {
  if (!window || IsFullscreen()) return;
  SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
  SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  windowed.hasPosition = true;
}

bool Window::SetFullscreen(bool on) {
  if (!window) return false;
  // Has to precede the switch: afterwards the windowed rectangle could no longer be read.
  if (on) RememberWindowed();
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogError(std::string("WINDOW: FULL SCREEN COULD NOT BE ") + (on ? "ENTERED" : "LEFT") + ": " + SDL_GetError());
    return false;
  }
  return true;
}

WindowGeometry Window::Geometry() const {
  // Starts from the remembered rectangle and replaces it with live values when windowed, since the
  // user may have moved or resized the window since it was recorded.
  WindowGeometry g = windowed;
  if (window && !IsFullscreen()) {
    SDL_GetWindowPosition(window, &g.x, &g.y);
    SDL_GetWindowSize(window, &g.width, &g.height);
    g.hasPosition = true;
  }
  g.fullscreen = IsFullscreen();
  return g;
}

}  // namespace inward
