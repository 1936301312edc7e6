// Long seeded runs of the game scene with automatic shooting, watched every fixed step: no ball
// ever outside the walls or at a NaN place, every turn ends, and each game's score is exactly what
// the bricks broken in play gave plus the block bonuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <string>

#include "app/PlaySession.h"
#include "field/FieldTestSupport.h"
#include "flow/GameOverPanel.h"
#include "game/OptionValues.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"

namespace inward::test {
namespace {

// Runs after the ball set in every fixed step (made after the scene).
class PlayWatch : public Component {
public:
  FieldScene* field = nullptr;
  float wallX = 0, wallY = 0;
  long long outside = 0, nan = 0, longestTurn = 0, turnSteps = 0;
  long long brickScore = 0;  // what the bricks broken in play this game gave
  int games = 0, turns = 0, badScores = 0;
  std::string firstBadScore;

  void FixedUpdate() override {
    NewCenterThrow* nct = field->launcher;
    NewBulletsController* balls = field->balls;
    for (LinealCustomRigidBody* b : balls->ballsThatAreMoving) {
      const Vector3 p = b->transform->Position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(b->ballDir.x)) ++nan;
      else if (std::abs(p.x) > wallX || std::abs(p.y) > wallY) ++outside;
    }
    const bool turnStarts = nct->isShooting && !wasShooting;
    const bool inPlay = wasInPlay;      // in play when this step began
    wasInPlay = nct->isShooting && !balls->lockCoroutine;
    turnSteps = wasInPlay ? turnSteps + 1 : 0;
    longestTurn = std::max(longestTurn, turnSteps);

    // What the bricks broken in play gave: the fall of the board's total energy over the step. A
    // brick that steps inward keeps its energy, so the inward step that starts in the step that
    // retires the last ball moves bricks without counting; an explosion counts every brick it takes.
    long long total = 0;
    for (const GridObject* g : field->grid->allBricks) {
      if (g->hasSomething && !g->isDanger) total += g->scoreEnergy;
    }
    if (inPlay && lastTotal > total) brickScore += lastTotal - total;
    lastTotal = total;

    // At each turn's start the score stands still: it must be what this game's bricks and blocks gave.
    if (turnStarts) {
      ++turns;
      const long long expected = brickScore + 100LL * (WS::currentBlock - 1);
      const long long shown = Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore));
      if (shown != expected && badScores++ == 0) {
        firstBadScore = "turn " + std::to_string(turns) + ": score " + std::to_string(shown) + ", bricks gave " +
                        std::to_string(brickScore) + " and " + std::to_string(WS::currentBlock - 1) + " block bonuses";
      }
    }
    wasShooting = nct->isShooting;
    const bool over = field->gameOver->lockedGameOver;
    if (over && !wasOver) ++games;
    if (!over && wasOver) brickScore = 0;
    wasOver = over;
  }

private:
  long long lastTotal = 0;  // the board's total brick energy at the last step
  bool wasOver = false, wasShooting = false, wasInPlay = false;
};

class LongPlayTest : public FieldTest, public ::testing::WithParamInterface<bool> {
protected:
  LongPlayTest() { seed = GetParam() ? 2024u : 2025u; }
};

TEST_P(LongPlayTest, TwoHundredAutomaticTurnsStayInsideEndAndScoreWhatTheBricksGive) {
  const bool timeMode = GetParam();
  WS::_BulletsColor = WS::_ShooterColor = Color::White();
  OptionValues::waitingAuto = 0.3f;
  GameSceneOptions options;
  options.ignoreSlowStart = true;
  GameScene game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
  field = game.field;
  auto* session = game.session;
  session->modeChoice = timeMode ? 0 : 1;
  // The Hits mode's block variant starts with one ball of one hit; nine upgrade balls (stored, as
  // games over time earn them) make its games last a few blocks, and a run of 200 turns plays many.
  if (!timeMode) Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("9", LockPass::Of("currentPlusBalls")));
  session->autoplay = true;
  auto* watch = engine->ActiveScene().CreateObject("Watch")->AddComponent<PlayWatch>();
  watch->field = &field;
  float x = 0, y = 0;
  for (const BoardRect& w : ShippedContent().outerWalls) {
    x = std::max(x, std::abs(w.center.x) + w.size.x / 2);
    y = std::max(y, std::abs(w.center.y) + w.size.y / 2);
  }
  watch->wallX = x;
  watch->wallY = y;

  const std::size_t turns = 200;
  for (int frame = 0; frame < 60 * 60 * 120 && session->Turns().size() < turns + 1; ++frame) engine->Frame(1.0 / 60);
  OptionValues::waitingAuto = 6;

  ASSERT_GT(session->Turns().size(), turns)
      << "the run played too few turns; launcher shooting " << field.launcher->isShooting << ", launching "
      << field.launcher->ballsLaunching << ", latch " << field.balls->lockCoroutine << ", in flight "
      << field.balls->ballsThatAreMoving.size() << ", block " << WS::currentBlock << ", game over "
      << field.gameOver->lockedGameOver << ", auto " << field.launcher->shootingItself << ", bricks "
      << field.grid->CountTotalBricks();
  EXPECT_EQ(watch->nan, 0);
  EXPECT_EQ(watch->outside, 0) << "ball steps outside the walls (" << x << ", " << y << ")";
  EXPECT_LT(watch->longestTurn, 50 * 60) << "a turn ran for a minute of fixed steps";
  for (std::size_t i = 0; i + 1 < session->Turns().size(); ++i) {
    EXPECT_NE(session->Turns()[i].ended, "running") << "turn " << i << " never ended";
  }
  // A turn that starts in the frame after the last one ended, with no fixed step between, is not seen
  // starting; most are.
  EXPECT_GT(watch->turns, 150);
  EXPECT_EQ(watch->badScores, 0) << watch->firstBadScore;
  EXPECT_GT(watch->games, 1) << "games end and the next one starts";
}

INSTANTIATE_TEST_SUITE_P(Modes, LongPlayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Time" : "Hits"; });

}  // namespace
}  // namespace inward::test
