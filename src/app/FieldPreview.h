#pragma once
// FieldPreview: what `inward --scene 1` shows until the game scene has its launcher and menu.
// It plays the level cycle without balls: builds a block, then moves every brick inward every
// `stepSeconds` until a brick reaches the danger ring, waits, and starts again at the next mode.
// A development aid: no save is written (its locks live in memory only). It stops when the generator
// or the panel is gone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class BricksGenerator;
class GameOverPanel;

class FieldPreview : public Component {
public:
  Ref<BricksGenerator> generator;
  Ref<GameOverPanel> gameOver;
  float stepSeconds = 1.2f;
  float restartSeconds = 2.5f;

protected:
  void Start() override;

private:
  Routine Play();
};

}  // namespace inward
