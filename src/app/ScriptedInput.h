#pragma once
// ScriptedInput: presses, keys, taps and drags from the command line, at set times of the run, for
// looking at scenes and panels as a player reaches them (scripts/screens) and for playing a path by
// hand without a hand. Times are real (unscaled) seconds from the start, as for --screenshot, so a
// pause's crawl or a dialog's slow motion does not stretch them.
//
//   --press NAME@S       a tap on the centre of the active, interactable button whose object is
//                        named NAME (retried each frame for up to 3 s while none is; then logged).
//                        NAME "?" logs every active button with its name and centre instead.
//   --key KEY@S          KEY down at S and up a frame later: Escape, Space, Return, Left, Right,
//                        Up, Down, P, R, F11.
//   --tap X,Y@S          a tap at picture pixel (X, Y), from the top-left corner; "55%" is a share
//                        of the picture's width (X) or height (Y), for walks at any size.
//   --drag X1,Y1,X2,Y2@S a press at (X1, Y1), moved to (X2, Y2) over 0.3 s, then released.
//
// An engine service (it outlives scenes); the events go through Input's scripted queue, so the
// game sees them as it sees a mouse.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/CommandLine.h"

namespace inward {

struct ScriptedStep {
  enum class Kind { Press, Key, Tap, Drag } kind = Kind::Tap;
  double seconds = 0;
  std::string name;      // Press: the object's name; Key: the key's name
  float x = 0, y = 0;    // Tap, Drag: from here (picture pixels from the top-left; a share s% as -1 - s/100)
  float x2 = 0, y2 = 0;  // Drag: to here
};

class ScriptedInput : public EngineService {
public:
  explicit ScriptedInput(Engine& engine) : engine(engine) {}

  // The four flags above, each appending to `steps`.
  static void AddOptions(CommandLine& commandLine, std::vector<ScriptedStep>& steps);
  // "NAME@S", "KEY@S", "X,Y@S", "X1,Y1,X2,Y2@S"; false on a malformed text or an unknown key.
  static bool Parse(ScriptedStep::Kind kind, std::string_view text, ScriptedStep& out);

  // Takes the steps: keys, taps and drags are queued at once; presses wait for their button.
  void Schedule(const std::vector<ScriptedStep>& steps);
  void OnInput() override;

private:
  Engine& engine;
  std::vector<ScriptedStep> presses;  // not yet made, in time order
};

}  // namespace inward
