#pragma once
// Corners: the in-game heads-up display. This holds what the play field uses: the turn score and the
// game score (ScoreBrick, ScoreImplemented), the ball and brick counts, the block banner with its
// level bonus, and the pause button that the inward step hides. The pause panel, the text animations
// and the layout belong to the game-flow work and join this class.
#include <string>

#include "game/HeadsUpRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "state/Storing_File.h"

namespace inward {

class REF;
class WorldText;

class Corners : public Component, public HeadsUpRole {
public:
  Ref<REF> reference;
  WorldText* score = nullptr;
  WorldText* inputScore = nullptr;  // shown only while a turn scores
  WorldText* showBlock = nullptr;   // "BLOCK " and the block
  WorldText* ballsText = nullptr;
  WorldText* bricksText = nullptr;
  GameObject* pause = nullptr;      // the pause button
  std::string scoreTemp = "0";      // the turn score as text
  static inline Storing_FilePtr scoreReduceTotal;  // "red_uce": the classic variant's reduction total

  // Adds a brick's score (decimal text) to the turn score and to the locked game score.
  void ScoreBrick(const std::string& value) override;
  // Folds the turn score into the game score display and the mode's total.
  void ScoreImplemented();
  // bricksText = the board's full cells, three digits at least.
  void TextBricks() override;
  // ballsText = the launcher's balls per turn, three digits at least.
  void TextBallsAmmount() override;
  // The block banner; from block 2 on, a level bonus of 100 when a single level was advanced; the
  // turn score is folded in 0.6 s later.
  void ShowBlockAndBonus() override;
  void ShowPause(bool on) override {
    if (pause) pause->SetActive(on);
  }

protected:
  void Awake() override;
};

}  // namespace inward
