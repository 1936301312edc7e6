#pragma once
// FieldPreview: what `inward --scene 1` shows until the game scene has its launcher and menu.
// It plays the level cycle without balls: builds a block, then moves every brick inward every
// `stepSeconds` until a brick reaches the danger ring, waits, and starts again at the next mode.
// A development aid: no save is written (its locks live in memory only).
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace inward {

class BricksGenerator;
class GameOverPanel;

class FieldPreview : public Component {
public:
  BricksGenerator* generator = nullptr;
  GameOverPanel* gameOver = nullptr;
  float stepSeconds = 1.2f;
  float restartSeconds = 2.5f;

protected:
  void Start() override;

private:
  Routine Play();
};

}  // namespace inward
