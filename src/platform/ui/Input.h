#pragma once
// Input: the pointer (mouse and touch as one), the keys the game reads, and the horizontal pointer
// axis, as an engine service with a static facade for game code:
//
//   if (Input::GetMouseButtonDown(0)) aim = Camera::Main()->ScreenToWorldPoint(Input::MousePosition());
//   if (Input::GetKeyDown(KeyCode::Escape)) goBack->DetectBack();
//
// Positions are screen pixels with the origin at the lower-left corner, y up (the centre of the
// pixel under the pointer), the same space as Camera::WorldToScreenPoint. Button 0 is the primary
// button; a touch is button 0 (SDL turns touches into mouse events).
//
// State changes once a frame, in the engine's input phase (before Update): "down" and "up" are
// true for the one frame in which the change happened; a press and a release in the same frame
// report both. Sources, applied in that order each frame:
//   - SDL events, in windowed runs (EnableSdlEvents); a window close asks the engine to quit;
//   - scripted events (tests, the headless bot): queued for the next frame, for a frame number, or
//     for a time of real (unscaled) seconds; due events apply in the order they were queued.
// The window losing the keyboard focus, being minimised or hidden (or, on phones, the app going
// to the background) is reported as FocusLostThisFrame for that one frame; InputEvent::FocusLost
// raises it from a script.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace inward {

enum class KeyCode { None, Escape, Space, Return, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, P, R, F11, Count };

struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, FocusLost };
  Type type = Type::PointerMove;
  Vector2 position{};  // pointer events: screen pixels
  int button = 0;      // 0 primary, 1 secondary, 2 middle
  KeyCode key = KeyCode::None;

  static InputEvent Down(Vector2 p, int button = 0) { return {Type::PointerDown, p, button, KeyCode::None}; }
  static InputEvent Up(Vector2 p, int button = 0) { return {Type::PointerUp, p, button, KeyCode::None}; }
  static InputEvent Move(Vector2 p) { return {Type::PointerMove, p, 0, KeyCode::None}; }
  static InputEvent Key(KeyCode k, bool down = true) { return {down ? Type::KeyDown : Type::KeyUp, {}, 0, k}; }
  static InputEvent FocusLost() { return {Type::FocusLost, {}, 0, KeyCode::None}; }
};

class Input : public EngineService {
public:
  explicit Input(Engine& engine);

  static Input& Current();

  // ---- facade over the current engine's input (what game code calls)
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 MousePosition();  // z = 0
  // "Mouse X" / "Mouse Y": the pointer's movement this frame in pixels x mouseAxisSensitivity.
  // Other names give 0 (logged once per name).
  static float GetAxis(std::string_view axisName);
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // ---- this frame's state
  bool ButtonDown(int button) const { return Valid(button) && buttons[button].down; }
  bool ButtonHeld(int button) const { return Valid(button) && buttons[button].held; }
  bool ButtonUp(int button) const { return Valid(button) && buttons[button].up; }
  // Where this frame's press / release of `button` happened.
  Vector2 PressPosition(int button) const { return Valid(button) ? buttons[button].downAt : Vector2{}; }
  Vector2 ReleasePosition(int button) const { return Valid(button) ? buttons[button].upAt : Vector2{}; }
  Vector2 PointerPosition() const { return position; }
  Vector2 PointerDelta() const { return delta; }  // pixels moved this frame (moves only, not jumps of a press)
  bool KeyDown(KeyCode k) const { return keys[Index(k)].down; }
  bool KeyHeld(KeyCode k) const { return keys[Index(k)].held; }
  bool KeyUp(KeyCode k) const { return keys[Index(k)].up; }
  // Any pointer press, release or move this frame.
  bool PointerActive() const { return pointerActivity; }
  // The window lost the focus or was minimised this frame (the game pauses itself on it).
  bool FocusLostThisFrame() const { return focusLost; }

  float mouseAxisSensitivity = 0.1f;

  // ---- sources
  void EnableSdlEvents(bool enable) { sdlEvents = enable; }
  // Applied at the next input phase.
  void Queue(const InputEvent& e);
  // Applied at the input phase of engine frame `frame` (Time::FrameCount() during that frame),
  // or of the next frame when that one has passed.
  void QueueAtFrame(std::uint64_t frame, const InputEvent& e);
  // Applied in the first frame whose real time is at or past `unscaledSeconds`.
  void QueueAtTime(double unscaledSeconds, const InputEvent& e);
  // A press at `p` in frame `frame` and its release in the frame after.
  void QueueTap(Vector2 p, std::uint64_t frame);
  std::size_t PendingCount() const { return scripted.size(); }

  // ---- replays
  // Sees every event the sources apply (SDL and scripted alike), in order, during the frame that
  // applies it (Time::FrameCount()); a recorder keeps them. Empty: nothing is told.
  std::function<void(const InputEvent&)> onApplied;
  // A replay plays only its own (scripted) events: the window's pointer, keys and focus changes
  // are dropped, while its close still asks the engine to quit.
  void IgnoreSdlInput(bool ignore) { sdlInputIgnored = ignore; }

  // Brings the state up to this frame (idempotent within a frame). Services that read input in
  // their own input phase call it first, so the order services were made in does not matter.
  void EnsureFrame();
  void OnInput() override { EnsureFrame(); }

private:
  struct ButtonState {
    bool held = false, down = false, up = false;
    Vector2 downAt{}, upAt{};
  };
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  struct Scripted {
    enum class When { Next, Frame, Time } when;
    std::uint64_t frame;
    double seconds;
    InputEvent event;
  };
  static bool Valid(int b) { return b >= 0 && b < 3; }
  static size_t Index(KeyCode k) {
    const auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
  }
  void Apply(const InputEvent& e);
  void PollSdl();

  Engine& engine;
  std::uint64_t processedFrame = ~std::uint64_t{0};
  bool sdlEvents = false;
  bool sdlInputIgnored = false;
  bool pointerActivity = false;
  bool focusLost = false;
  std::array<ButtonState, 3> buttons{};
  std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys{};
  Vector2 position{};
  Vector2 delta{};
  std::vector<Scripted> scripted;
  std::vector<std::string> unknownAxes;
};

}  // namespace inward
