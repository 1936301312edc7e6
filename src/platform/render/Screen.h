#pragma once
// Screen: what the game asks of the display beyond drawing. Automatic shooting keeps the screen
// awake; leaving it hands the choice back to the system's setting.
namespace inward {

struct Screen {
  // True: the display never sleeps while the game runs; false: the system's own timeout applies.
  static void KeepAwake(bool value);
  static bool KeptAwake();
};

}  // namespace inward
