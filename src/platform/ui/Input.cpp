/*
 * Turns SDL events and queued script events into per-frame pointer, button and key state. The
 * static readers go through Current(), which calls EnsureFrame(); the first call in a frame clears
 * the one-frame flags, drains SDL if enabled, then applies the queued events that are due. Both
 * sources end in Apply(), so live and scripted input follow the same press and release rules. Held
 * state and pointer position carry over between frames, while the down and up flags and the delta
 * start afresh.
 */
#include "platform/ui/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/io/Debug.h"
#include "platform/render/Renderer.h"

namespace inward {
namespace {

// Keys without an entry become None: Apply() still reports them to onApplied but changes no key
// state. SDL keys that share a KeyCode also share its held state.
KeyCode FromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_p: return KeyCode::P;
    case SDLK_r: return KeyCode::R;
    case SDLK_F11: return KeyCode::F11;
    default: return KeyCode::None;
  }
}

// SDL numbers middle 2 and right 3, so the values need mapping. Other buttons give -1, which
// PollSdl() drops before onApplied can see them.
int ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

Input::Input(Engine& e) : engine(e) {}

Input& Input::Current() {
  Engine& e = Engine::Current();
  Input& in = e.Service<Input>();
  // A service made mid-frame still answers for this frame; before the first frame nothing is
  // due yet, so queued events wait for frame 1.
  if (e.time.frameCount > 0) in.EnsureFrame();
  return in;
}

bool Input::GetMouseButtonDown(int b) { return Current().ButtonDown(b); }
bool Input::GetMouseButton(int b) { return Current().ButtonHeld(b); }
bool Input::GetMouseButtonUp(int b) { return Current().ButtonUp(b); }
Vector3 Input::MousePosition() { return Current().PointerPosition(); }
bool Input::GetKeyDown(KeyCode k) { return Current().KeyDown(k); }
bool Input::GetKey(KeyCode k) { return Current().KeyHeld(k); }
bool Input::GetKeyUp(KeyCode k) { return Current().KeyUp(k); }

float Input::GetAxis(std::string_view name) {
  Input& in = Current();
  if (name == "Mouse X") return in.delta.x * in.mouseAxisSensitivity;
  if (name == "Mouse Y") return in.delta.y * in.mouseAxisSensitivity;
  if (std::find(in.unknownAxes.begin(), in.unknownAxes.end(), name) == in.unknownAxes.end()) {
    // Stored as an owned string, since the view may not outlive the call.
    in.unknownAxes.emplace_back(name);
    Debug::LogWarning("INPUT AXIS " + std::string(name) + " IS NOT SET UP");
  }
  return 0;
}

void Input::Queue(const InputEvent& e) { scripted.push_back({Scripted::When::Next, 0, 0, e}); }

void Input::QueueAtFrame(std::uint64_t frame, const InputEvent& e) { scripted.push_back({Scripted::When::Frame, frame, 0, e}); }

void Input::QueueAtTime(double seconds, const InputEvent& e) { scripted.push_back({Scripted::When::Time, 0, seconds, e}); }

// Two frames let readers see the press before the release. If both frames have passed, both events
// apply in the next processed frame, press first, and that frame reports down and up together.
void Input::QueueTap(Vector2 p, std::uint64_t frame) {
  QueueAtFrame(frame, InputEvent::Down(p));
  QueueAtFrame(frame + 1, InputEvent::Up(p));
}

void Input::EnsureFrame() {
  const std::uint64_t frame = engine.time.frameCount;
  if (frame == processedFrame) return;
  // Set before any event is applied, so an onApplied callback that reads input through Current()
  // returns at the check above instead of starting the frame again.
  processedFrame = frame;
  for (auto& b : buttons) b.down = b.up = false;
  for (auto& k : keys) k.down = k.up = false;
  delta = {};
  pointerActivity = false;
  focusLost = false;

  if (sdlEvents) PollSdl();

  if (scripted.empty()) return;
  // The small margin absorbs rounding: ten steps of 0.1 sum to 0.9999999999999999 in doubles, and
  // an event set for 1.0 should still be due then.
  const double now = engine.time.unscaledTime + 1e-9;
  std::vector<Scripted> later;
  for (const Scripted& s : scripted) {
    const bool due = s.when == Scripted::When::Next || (s.when == Scripted::When::Frame && s.frame <= frame) ||
                     (s.when == Scripted::When::Time && s.seconds <= now);
    if (due) {
      Apply(s.event);
    } else {
      later.push_back(s);
    }
  }
  scripted.swap(later);
}

void Input::Apply(const InputEvent& e) {
  // Called before the state changes and before the checks below, so a recorder also gets events
  // that turn out to have no effect, such as a second press of a held button.
  if (onApplied) onApplied(e);
  switch (e.type) {
    case InputEvent::Type::PointerDown: {
      pointerActivity = true;
      position = e.position;
      if (!Valid(e.button)) return;
      ButtonState& b = buttons[e.button];
      // A repeated press moves the pointer but keeps the first downAt and raises no new down.
      if (b.held) return;
      b.held = b.down = true;
      b.downAt = e.position;
      return;
    }
    case InputEvent::Type::PointerUp: {
      pointerActivity = true;
      position = e.position;
      if (!Valid(e.button)) return;
      ButtonState& b = buttons[e.button];
      if (!b.held) return;
      b.held = false;
      b.up = true;
      b.upAt = e.position;
      return;
    }
    case InputEvent::Type::PointerMove:
      pointerActivity = true;
      // Must come before position is overwritten. Moves add up within a frame: from x 100 to 110
      // and then 105 gives 10 - 5 = 5.
      delta += e.position - position;
      position = e.position;
      return;
    case InputEvent::Type::KeyDown: {
      KeyState& k = keys[Index(e.key)];
      // Keeps the None slot unheld, so unmapped keys never read as pressed.
      if (e.key == KeyCode::None || k.held) return;
      k.held = k.down = true;
      return;
    }
    case InputEvent::Type::KeyUp: {
      KeyState& k = keys[Index(e.key)];
      if (e.key == KeyCode::None || !k.held) return;
      k.held = false;
      k.up = true;
      return;
    }
    // Raises the flag only; held buttons and keys stay held until their own release events.
    case InputEvent::Type::FocusLost: focusLost = true; return;
  }
}

void Input::PollSdl() {
  // Window coordinates to screen points: y flipped, and scaled when the drawable size differs
  // from the window size (high-density displays).
  Renderer* renderer = engine.FindService<Renderer>();
  // A letterboxed picture starts right of the left bar.
  float sx = 1, sy = 1, offsetX = 0;
  int screenH = renderer ? renderer->ScreenHeight() : 0;
  if (renderer && renderer->HasWindow()) {
    const int ww = renderer->GetWindow().Width(), wh = renderer->GetWindow().Height();
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(renderer->OutputWidth()) / static_cast<float>(ww);
      sy = static_cast<float>(screenH) / static_cast<float>(wh);
    }
    offsetX = static_cast<float>(renderer->ScreenOffsetX());
  }
  // Half a pixel is added before scaling to hit the pixel's centre; the bar offset comes off
  // afterwards because it is in output pixels. With an 800x600 window, 1600x1200 output and no
  // bar, (0, 0) becomes (1, 1199).
  const auto toScreen = [&](int x, int y) {
    return Vector2{(static_cast<float>(x) + 0.5f) * sx - offsetX,
                   static_cast<float>(screenH) - (static_cast<float>(y) + 0.5f) * sy};
  };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // Ignored events are still taken off SDL's queue, so they cannot surface later when ignoring
    // is switched off.
    if (sdlInputIgnored && ev.type != SDL_QUIT &&
        !(ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE))
      continue;
    switch (ev.type) {
      case SDL_QUIT: engine.Quit(); break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) engine.Quit();
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            ev.window.event == SDL_WINDOWEVENT_HIDDEN) {
          Apply(InputEvent::FocusLost());
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: Apply(InputEvent::FocusLost()); break;
      case SDL_MOUSEMOTION: Apply(InputEvent::Move(toScreen(ev.motion.x, ev.motion.y))); break;
      case SDL_MOUSEBUTTONDOWN:
        if (int b = ButtonFromSdl(ev.button.button); b >= 0) Apply(InputEvent::Down(toScreen(ev.button.x, ev.button.y), b));
        break;
      case SDL_MOUSEBUTTONUP:
        if (int b = ButtonFromSdl(ev.button.button); b >= 0) Apply(InputEvent::Up(toScreen(ev.button.x, ev.button.y), b));
        break;
      case SDL_KEYDOWN:
        // Apply() would ignore a repeat of a held key anyway; filtering here also keeps repeats
        // away from onApplied.
        if (!ev.key.repeat) Apply(InputEvent::Key(FromSdl(ev.key.keysym.sym), true));
        break;
      case SDL_KEYUP: Apply(InputEvent::Key(FromSdl(ev.key.keysym.sym), false)); break;
      default: break;
    }
  }
}

}  // namespace inward
