#pragma once
// GameClearedScript: the level-cleared panel, shown after blocks 2, 4, 6 and 8 of each mode (only
// block 8 in the classic variants). The generator offers every level advance to it:
//
//   RunWhenCleared(block, skipLev, finish)   decides; on a milestone it records the world token,
//                                            freezes the game for 1200 ms of real time and returns
//                                            true, and the panel then opens by itself
//   opening      the fanfare, the HUD objects of `hide` off, the milestone's look
//                (MeshChangingAnimation), then the ShowingInfo routine reveals the seven lines one
//                by one, `waitspeed` fixed steps apart (25 with a sound per line the first time a
//                milestone is reached, 11 and silent afterwards), and last the continue button,
//                with the token chime (channel 3, sound 6) when this opening earned the token
//   continue     the button's two listeners: `finish` (the next level's building), then ButtonSkip,
//                which gives the HUD back, frees the launcher, resets the borders and closes
//
// The panel's object is inactive while closed; the generator finds it inactive. The scene gives
// the lines, looks, hidden objects and the button (ClearedBuilder); missing pieces are logged and
// left out, the panel still opens and closes.
#include <functional>
#include <vector>

#include "field/ClearedProperties.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace inward {

class Button;
class ChannelMixer;
class UiImage;
class UiText;

class GameClearedScript : public Component {
public:
  static constexpr int lineCount = 7;
  static constexpr int lookCount = 8;
  static constexpr int freezeMilliseconds = 1200;

  // Title, mode, block, moves, total score, high score, games played; each with a ColorSwift_v003
  // on its object that shimmers while the panel waits for the player.
  std::vector<UiText*> textInfo;
  std::vector<ClearedProperties> clearedInfo;  // by currentClearedValue
  std::vector<GameObject*> hide;               // hidden while the panel shows; entry 3 stays hidden after
  Button* buttonProgram = nullptr;             // the continue button
  GameObject* meshShape = nullptr;             // the decorative shape; carries an AnimateBackground
  UiImage* meshMat = nullptr;                  // the shape's image: its sprite and material
  UiImage* background = nullptr;               // the panel's background image (bgMat)
  int currentClearedValue = 0;                 // milestone 0..7
  int waitspeed = 25;                          // fixed steps between revealed lines
  int shortSpeed = 11;                         // waitspeed when the milestone was seen before
  ChannelMixer* fx = nullptr;                  // found when the panel opens
  static inline bool cleanBordersFix = false;  // set on close; the ball set clears it

  // False when the panel does not show (the caller then runs `finish` itself); true when it will,
  // and then the panel runs `finish` when the player continues.
  bool RunWhenCleared(int block, int skipLev, std::function<void()> finish);
  // The continue button's second listener: gives play back and closes the panel.
  void ButtonSkip();
  // Puts the look of `currentClearedValue` on the shape and the background.
  void MeshChangingAnimation();
  Routine ShowingInfo();

  // From the end of the freeze until ButtonSkip.
  bool IsOpen() const { return open; }

private:
  void Opening();
  void PlayCue(int channel, int sound) const;
  void ShowLine(int index, bool withSound);
  std::function<void()> finishAction;
  bool open = false;
  bool tokenEarned = false;  // this opening's milestone was reached for the first time
};

}  // namespace inward
