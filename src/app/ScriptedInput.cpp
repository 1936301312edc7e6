/*
 * Turns command-line texts into timed steps and the steps into input events. The callbacks set up
 * by AddOptions run each text through Parse and append the result to the caller's list, which
 * Schedule takes over later. Keys, taps and drags go straight into Input's queue with their times,
 * while presses are kept in time order until OnInput finds their button. Places are turned into
 * screen points inside Schedule, so it has to run when the renderer already knows the picture's
 * size.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

namespace inward {
namespace {

constexpr double pressPatience = 3;  // seconds a press waits for its button to show
constexpr double dragSeconds = 0.3;
// Spread over dragSeconds, this gives a move every 0.025 s.
constexpr int dragMoves = 12;

// The match is exact, capitals included: "escape" is refused. On false, out keeps its old value.
bool KeyNamed(std::string_view name, KeyCode& out) {
  static const std::pair<std::string_view, KeyCode> keys[] = {
      {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Return", KeyCode::Return}, {"Left", KeyCode::LeftArrow},
      {"Right", KeyCode::RightArrow}, {"Up", KeyCode::UpArrow}, {"Down", KeyCode::DownArrow}, {"P", KeyCode::P},
      {"R", KeyCode::R}, {"F11", KeyCode::F11}};
  for (const auto& [n, k] : keys) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

// Comma-separated numbers; one ending in '%' is a share of the picture's width (even places) or
// height (odd places), kept as a negative fraction - 1 until the picture's size is known.
bool Numbers(std::string_view text, std::vector<float>& out) {
  out.clear();
  std::size_t from = 0;
  // The bound is <= so that the text after a last comma is still read as a number, even when it is
  // empty. Without a further comma, comma is the text's size, and from then passes it and ends the
  // loop.
  while (from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    std::string part(text.substr(from, comma - from));
    const bool share = !part.empty() && part.back() == '%';
    if (share) part.pop_back();
    double v = 0;
    if (!CommandLine::ParseDouble(part, v) || v < 0 || (share && v > 100)) return false;
    // 55% is kept as -1.55 and 0% as -1, so a share of zero still differs from pixel 0. Plain
    // negative numbers were refused above, so a value below zero can only be a share.
    out.push_back(share ? static_cast<float>(-1 - v / 100) : static_cast<float>(v));
    from = comma + 1;
  }
  return true;
}

// Picture pixels (or shares) from the top-left to screen points (y up).
Vector2 ToScreen(float x, float y) {
  const Renderer* r = Engine::Current().FindService<Renderer>();
  const float w = r ? static_cast<float>(r->ScreenWidth()) : 0, h = r ? static_cast<float>(r->ScreenHeight()) : 0;
  // Undoes the packing in Numbers: -1.55 on a picture 1000 wide gives 0.55 * 1000 = 550.
  if (x < 0) x = (-x - 1) * w;
  if (y < 0) y = (-y - 1) * h;
  // Pixel row 100 of a picture 1920 high becomes 1820 from the bottom.
  return {x, h - y};
}

// The button must have a RectTransform, as it is used unchecked here; ActiveButtons drops buttons
// without one before it asks for a centre.
Vector2 CentreOf(const Button& b) {
  const Rect r = b.GetComponent<RectTransform>()->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Active, interactable buttons whose centre is on the picture (the menu's other mode panel waits
// off-screen with buttons of the same names).
std::vector<Button*> ActiveButtons(Engine& e) {
  std::vector<Button*> out;
  const Renderer* r = e.FindService<Renderer>();
  // With no renderer the limits are so large that only the zero edges still filter.
  const float w = r ? static_cast<float>(r->ScreenWidth()) : 1e9f, h = r ? static_cast<float>(r->ScreenHeight()) : 1e9f;
  for (Button* b : e.FindObjectsOfType<Button>(false)) {
    if (!b->IsActiveAndEnabled() || !b->interactable || !b->GetComponent<RectTransform>()) continue;
    const Vector2 c = CentreOf(*b);
    if (c.x >= 0 && c.y >= 0 && c.x < w && c.y < h) out.push_back(b);
  }
  return out;
}

}  // namespace

// Splits at the last '@', so a name may hold one itself: "A@B@2" is the name "A@B" at 2 s. There
// must be text on both sides of it. After a false return out may be partly filled, so callers drop
// it, as AddOptions does.
bool ScriptedInput::Parse(ScriptedStep::Kind kind, std::string_view text, ScriptedStep& out) {
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return false;
  double s = 0;
  if (!CommandLine::ParseDouble(std::string(text.substr(at + 1)), s) || s < 0) return false;
  out = {};
  out.kind = kind;
  out.seconds = s;
  const std::string_view what = text.substr(0, at);
  std::vector<float> n;
  switch (kind) {
    case ScriptedStep::Kind::Press: out.name = what; return true;
    case ScriptedStep::Kind::Key: {
      // Only checks that the name is known; the step stores the name, and Schedule looks the code
      // up again.
      KeyCode k;
      out.name = what;
      return KeyNamed(what, k);
    }
    case ScriptedStep::Kind::Tap:
      if (!Numbers(what, n) || n.size() != 2) return false;
      out.x = n[0];
      out.y = n[1];
      return true;
    case ScriptedStep::Kind::Drag:
      if (!Numbers(what, n) || n.size() != 4) return false;
      out.x = n[0];
      out.y = n[1];
      out.x2 = n[2];
      out.y2 = n[3];
      return true;
  }
  return false;
}

void ScriptedInput::AddOptions(CommandLine& cl, std::vector<ScriptedStep>& steps) {
  // The inner callback keeps a reference to steps, so that vector must outlive the parsing of the
  // command line.
  const auto add = [&cl, &steps](const char* flag, const char* value, const char* help, ScriptedStep::Kind kind) {
    cl.AddOption(flag, value, help, [&steps, kind](const std::string& v) {
      ScriptedStep s;
      if (!Parse(kind, v, s)) return false;
      steps.push_back(s);
      return true;
    });
  };
  add("--press", "NAME@S", "at S real seconds, tap the active button whose object is NAME (? lists them); repeatable",
      ScriptedStep::Kind::Press);
  add("--key", "KEY@S", "at S, press KEY (Escape Space Return Left Right Up Down P R F11); repeatable",
      ScriptedStep::Kind::Key);
  add("--tap", "X,Y@S", "at S, tap picture pixel X,Y (from the top-left); repeatable", ScriptedStep::Kind::Tap);
  add("--drag", "X1,Y1,X2,Y2@S", "at S, press at X1,Y1, move to X2,Y2 over 0.3 s, release; repeatable",
      ScriptedStep::Kind::Drag);
}

void ScriptedInput::Schedule(const std::vector<ScriptedStep>& steps) {
  Input& input = engine.Service<Input>();
  for (const ScriptedStep& s : steps) {
    switch (s.kind) {
      case ScriptedStep::Kind::Press: presses.push_back(s); break;
      case ScriptedStep::Kind::Key: {
        KeyCode k = KeyCode::None;
        // The result can be ignored for steps that came through Parse, which refuses unknown
        // names; for others k stays KeyCode::None.
        KeyNamed(s.name, k);
        input.QueueAtTime(s.seconds, InputEvent::Key(k, true));
        // A few frames later, so the press and the release never share a frame.
        input.QueueAtTime(s.seconds + 0.04, InputEvent::Key(k, false));
        break;
      }
      case ScriptedStep::Kind::Tap:
        // The move goes in ahead of the press, so that the pointer is already at the place when
        // the button goes down.
        input.QueueAtTime(s.seconds, InputEvent::Move(ToScreen(s.x, s.y)));
        input.QueueAtTime(s.seconds, InputEvent::Down(ToScreen(s.x, s.y)));
        input.QueueAtTime(s.seconds + 0.04, InputEvent::Up(ToScreen(s.x, s.y)));
        break;
      case ScriptedStep::Kind::Drag:
        input.QueueAtTime(s.seconds, InputEvent::Move(ToScreen(s.x, s.y)));
        input.QueueAtTime(s.seconds, InputEvent::Down(ToScreen(s.x, s.y)));
        // Starts at 1 because the press already sits at the start, and ends at f = 1, exactly on
        // the target. From pixel 100 to 400, i = 6 gives x = 250 at 0.15 s.
        for (int i = 1; i <= dragMoves; ++i) {
          const float f = static_cast<float>(i) / dragMoves;
          input.QueueAtTime(s.seconds + dragSeconds * f,
                            InputEvent::Move(ToScreen(s.x + (s.x2 - s.x) * f, s.y + (s.y2 - s.y) * f)));
        }
        // Released 0.04 s after the last move, so the pointer has arrived before it is let go.
        input.QueueAtTime(s.seconds + dragSeconds + 0.04, InputEvent::Up(ToScreen(s.x2, s.y2)));
        break;
    }
  }
  // OnInput looks at the front only, so the list must be in time order. The stable sort keeps
  // presses with equal times in the order given.
  std::stable_sort(presses.begin(), presses.end(), [](const ScriptedStep& a, const ScriptedStep& b) { return a.seconds < b.seconds; });
}

void ScriptedInput::OnInput() {
  const double now = engine.time.unscaledTime;
  // Handles every press that is due, stopping at the first one whose button is not there yet. The
  // small tolerance lets a time equal to now count as due despite rounding.
  while (!presses.empty() && presses.front().seconds <= now + 1e-9) {
    // A reference into the vector: every use of s has to come before the erase that ends its pass.
    const ScriptedStep& s = presses.front();
    const std::vector<Button*> buttons = ActiveButtons(engine);
    if (s.name == "?") {
      for (Button* b : buttons) {
        const Vector2 c = CentreOf(*b);
        char line[256];
        // The height is flipped back to count from the top, so the logged numbers can be given to
        // --tap as they stand. Names too long for the buffer are cut.
        std::snprintf(line, sizeof line, "SCRIPT: BUTTON %s AT %.0f,%.0f", b->gameObject->name.c_str(), c.x,
                      engine.FindService<Renderer>() ? engine.FindService<Renderer>()->ScreenHeight() - c.y : c.y);
        Debug::Log(line);
      }
      presses.erase(presses.begin());
      continue;
    }
    auto found = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b->gameObject->name == s.name; });
    if (found == buttons.end()) {
      // Patience counts from the step's own time, not from the first try: a press set for 2 s is
      // given up after 5 s.
      if (now - s.seconds > pressPatience) {
        Debug::LogWarning("SCRIPT: NO ACTIVE BUTTON NAMED " + s.name + " TO PRESS");
        presses.erase(presses.begin());
        continue;
      }
      break;  // later presses wait behind it, so the order given is kept
    }
    Debug::Log("SCRIPT: PRESS " + s.name + " AT " + std::to_string(now) + " S");
    Input& input = engine.Service<Input>();
    const Vector2 c = CentreOf(**found);
    // Both events are meant for the next frame, the move queued first so the tap finds the pointer
    // on the button.
    input.QueueAtFrame(Time::FrameCount() + 1, InputEvent::Move(c));
    input.QueueTap(c, Time::FrameCount() + 1);
    presses.erase(presses.begin());
  }
}

}  // namespace inward
