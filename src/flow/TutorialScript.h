#pragma once
// TutorialScript: the tutorial scene's guide. It walks a first-time player through seven stages on
// the game's own board, ball set and launcher: each stage shows a text, places a fixed brick layout
// and waits until the board is empty; between stages the balls in flight go and the text box dims;
// after the last stage a closing text shows for 2.5 s and scene 0 loads. SKIP leaves at once.
//
// Play is the Hits mode with one ball per tap (the launcher's tutorial shot) and no scoring (the
// ball set's tutorial rule); the hits per ball grow by stage: 1, 8, 13, 18, 23, 28, 33.
//
//   stage   text          plusHits   layout (tutorialBlocks.blocks[...])
//   1..7    first..seventh 0,7,5,5,5,5,5   4, 4, 2, 3, 1, 3, 0    (stage 1 also shows SKIP)
//   closing eighthText    0          none                        (SKIP hidden, 2.5 s, then scene 0)
//
// What the scene gives it (TutorialBuilder): the texts and layouts (TutorialContent, from
// assets/tutorial/tutorial.json), the stage text with its background, the skip button, the table
// of the field (grid, ball set, launcher) and the board's danger template, shown throughout so the
// stage about the danger ring can point at it.
//
// The tutorial runs at time scale 1 whatever the scene before left. Leaving, by SKIP or at the end, clears WS::tutorialMode, puts the time scale back to 1, switches
// automatic shooting off (the screen may sleep again) and retires the balls in flight before scene 0
// loads; a tutorial scene that goes any other way clears WS::tutorialMode as it goes.
//
// An automatic player: press the launcher's centre once. Automatic shooting then aims at the bricks
// of every stage by itself (nothing in the tutorial switches it off); BrickPositions() gives the
// bricks to aim at for a player that taps them instead.
#include <array>
#include <string>
#include <vector>

#include "field/BricksBlock.h"
#include "field/SingleBlock.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace inward {

class Button;
class Camera;
class HexaGrid;
class NewBulletsController;
class NewCenterThrow;
class REF;
class UiImage;
class UiText;
struct BoardContent;

// A text of the scene's content.
struct StringBig {
  std::string value;
};

// The tutorial's authored content: eight texts (seven stages and the closing one) and the layouts.
struct TutorialContent {
  bool valid = false;
  std::vector<std::string> texts;
  BlocksList tutorialBlocks;

  // Reads `path` (the format tools/make_tutorial_content.py writes) for `board`: every layout must
  // hold one record per cell of it. What is wrong is logged ("TUTORIAL CONTENT: ...") and leaves
  // `valid` false with what could be read.
  static TutorialContent Load(const std::string& path, const BoardContent& board);
  // assets/tutorial/tutorial.json.
  static TutorialContent LoadShipped(const BoardContent& board);
};

class TutorialScript : public Component {
public:
  // The stages' layouts and hits, in stage order.
  static constexpr std::array<int, 7> stageBlocks{4, 4, 2, 3, 1, 3, 0};
  static constexpr std::array<int, 7> stagePlusHits{0, 7, 5, 5, 5, 5, 5};
  static constexpr float closingSeconds = 2.5f;
  static constexpr float pauseSeconds = 0.5f;
  static constexpr int firstScene = 0;
  static constexpr Color stageBg{0, 0, 0, 0.44f};
  static constexpr Color pauseBg{0, 0, 0, 0.14f};
  static constexpr Color brickGrey{0.5f, 0.5f, 0.5f, 1};
  static constexpr Color shooterGrey{0.5f, 0.5f, 0.5f, 1};

  BlocksList tutorialBlocks;
  Ref<Button> skipButton;
  Ref<UiText> targetText;
  Ref<UiImage> textBg;
  StringBig firstText, secondText, thirdText, fourthText, fifthText, sixthText, seventhText, eighthText;
  int progress = 0;  // stages cleared

  Ref<REF> reference;                   // grid, ball set and launcher of the field
  Ref<Camera> cam;                      // the scene's camera (the main camera when unset)
  std::vector<BricksBlock> dangerRing;  // the board's danger template; empty: no ring shown

  // The eight texts from the content, in order.
  void SetTexts(const std::vector<std::string>& texts);

  // Adds plusHits to the ball set's hits, shows the text on the stage background and, for a block
  // of 0 or more, places that layout at once with its bricks in grey.
  void Setting(const std::string& textValue, int plusHits, int block);
  // Leaves the tutorial for scene 0 (see the top of this file).
  void LoadingScene();
  Routine TutorialRun();

  // The camera's orthographic size at `aspect` (width / height): 5.55, and below 0.58
  // 5.55 + (1.67 - aspect)^6 - 1.75.
  static float CameraSize(float aspect);

  // 0 before the first stage, 1..7 during a stage and its pause, 8 for the closing text.
  int Stage() const { return stage; }
  // Where the bricks on the board are (world), in cell-index order.
  std::vector<Vector2> BrickPositions() const;
  // LoadingScene has run.
  bool Left() const { return left; }

protected:
  void Start() override;
  void OnDestroy() override;

private:
  HexaGrid* Grid() const;
  NewBulletsController* Balls() const;
  NewCenterThrow* Launcher() const;
  Routine PauseBetweenStages();
  Routine WaitForStage(int number);
  void ClearText();
  const StringBig& StageText(int index) const;
  int stage = 0;
  bool left = false;
};

}  // namespace inward
