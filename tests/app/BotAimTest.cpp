// The aiming bot's choice: it flies turns on a private copy of the play and leaves the game as it was
// (random sequence, bricks, colliders, the current engine), so a seeded game is the same whether or
// not choices were computed in between; and what it chooses is worth taking: the last brick of a
// Hits board, one ball of one hit, is broken by the game's own launcher from the bot's press.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>
#include <vector>

#include "app/BotAim.h"
#include "app/PlaySession.h"
#include "field/FieldTestSupport.h"
#include "game/OptionValues.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"

namespace inward::test {
namespace {

// Computes a choice every few frames while a board is in play, and throws it away.
class IdleChooser : public Component {
public:
  FieldScene* field = nullptr;
  int choices = 0;
  void Update() override {
    if (Time::FrameCount() % 5 != 0 || field->grid->CountTotalBricks() == 0) return;
    aim.coarse = 8;
    aim.refine = 1;
    aim.samples = 1;
    aim.Choose(*field->launcher, *field->balls, *field->grid);
    ++choices;
  }
  BotAim aim;
};

class BotAimTest : public FieldTest {
protected:
  void BuildWithCamera() {
    GameSceneBuilder::AddCamera(engine->ActiveScene(), ShippedContent());
    BuildField();
  }
  using CellState = std::tuple<int, int, bool, bool, int, bool>;
  std::vector<CellState> Cells() const {
    std::vector<CellState> out;
    for (const GridObject* g : field.grid->allBricks) {
      const bool collider = g->Collider() && g->Collider()->IsInPhysics();
      out.emplace_back(g->brickType, g->energy, g->hasSomething, g->isDanger, g->gameObject->layer, collider);
    }
    return out;
  }

  // Plays automatic-shooting games for `turns` turns, with or without choices computed in between;
  // the per-turn figures and the score.
  std::vector<long long> PlayAuto(bool choose, std::size_t turns) {
    WS::_BulletsColor = WS::_ShooterColor = Color::White();
    OptionValues::waitingAuto = 0.3f;
    Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("9", LockPass::Of("currentPlusBalls")));
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    GameScene game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    field = game.field;
    game.session->modeChoice = 0;
    game.session->autoplay = true;
    IdleChooser* chooser = nullptr;
    if (choose) {
      chooser = engine->ActiveScene().CreateObject("Chooser")->AddComponent<IdleChooser>();
      chooser->field = &field;
    }
    for (int frame = 0; frame < 60 * 60 * 20 && game.session->Turns().size() < turns; ++frame) engine->Frame(1.0 / 60);
    OptionValues::waitingAuto = 6;
    std::vector<long long> out;
    for (const TurnRecord& t : game.session->Turns()) {
      out.insert(out.end(), {t.launched, t.contacts, t.broken, t.score, t.ballSteps});
    }
    out.push_back(Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore)));
    if (chooser) {
      EXPECT_GT(chooser->choices, 8) << "choices were computed during play";
    }
    return out;
  }
};

TEST_F(BotAimTest, AChoiceLeavesTheGameAsItWas) {
  BuildWithCamera();
  for (const bool timeMode : {true, false}) {
    StartGame(timeMode, true);
    engine->Step();
    const std::vector<CellState> cells = Cells();
    RandomSource random = engine->random;
    const int colliders = Physics2D::Current().ColliderCount();
    const double time = engine->time.time;
    const std::uint64_t frame = engine->time.frameCount;
    const float curve = LinealCustomRigidBody::curveIntensity;
    const Vector3 aimBefore = field.launcher->direction;

    BotAim aim;
    const BotAim::Choice c = aim.Choose(*field.launcher, *field.balls, *field.grid);
    EXPECT_GT(c.tried, 36);
    EXPECT_GT(c.broken, 0) << "a classic board's first turn breaks bricks on the copy";

    EXPECT_EQ(Engine::TryCurrent(), engine.get()) << "the private engine is gone";
    EXPECT_EQ(Cells(), cells) << "bricks, energies, layers and colliders as they were";
    EXPECT_EQ(Physics2D::Current().ColliderCount(), colliders);
    EXPECT_EQ(engine->time.time, time);
    EXPECT_EQ(engine->time.frameCount, frame);
    EXPECT_EQ(LinealCustomRigidBody::curveIntensity, curve);
    EXPECT_TRUE(field.balls->ballsThatAreMoving.empty());
    EXPECT_FALSE(field.launcher->isShooting);
    EXPECT_EQ(field.launcher->direction.x, aimBefore.x);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(engine->random.NextUInt(), random.NextUInt()) << "the game's random sequence";
  }
}

TEST_F(BotAimTest, ASeededGameIsTheSameWhetherOrNotChoicesAreComputed) {
  // The game without choices runs in a child process forked from this one, so both runs start from
  // the very same process state (a game leaves static records behind that shape the next one).
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    const std::vector<long long> plain = PlayAuto(false, 12);
    const auto bytes = static_cast<ssize_t>(plain.size() * sizeof(long long));
    const bool written = write(pipeEnds[1], plain.data(), static_cast<std::size_t>(bytes)) == bytes;
    close(pipeEnds[1]);
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  const std::vector<long long> chosen = PlayAuto(true, 12);
  std::vector<long long> plain;
  long long v = 0;
  while (read(pipeEnds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) plain.push_back(v);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(plain.size(), 12u * 5);
  std::size_t first = 0;
  while (first < plain.size() && first < chosen.size() && plain[first] == chosen[first]) ++first;
  EXPECT_EQ(plain, chosen) << "first difference in turn " << first / 5 << " (figure " << first % 5 << ")";
}

TEST_F(BotAimTest, ThePressBreaksTheLastBrickWithOneBallOfOneHit) {
  BuildWithCamera();
  StartGame(false, false);
  ASSERT_EQ(field.launcher->currentBullets, 1);
  ASSERT_EQ(field.balls->hits, 1);
  // One brick left, the board's nearest (the boards start five cells or more out), worth one hit:
  // a miss costs the ball's only hit on a wall.
  GridObject* kept = nullptr;
  for (GridObject* g : field.grid->allBricks) {
    if (!g->hasSomething || g->isDanger) continue;
    const float d = g->transform->Position().XY().Magnitude();
    if (d > 1.8f && (!kept || d < kept->transform->Position().XY().Magnitude())) kept = g;
  }
  for (GridObject* g : field.grid->allBricks) {
    if (g->hasSomething && !g->isDanger && g != kept) g->SetEmpty();
  }
  ASSERT_NE(kept, nullptr);
  kept->energy = 1;
  kept->SetText();
  engine->Step();

  BotAim aim;
  const BotAim::Choice c = aim.Choose(*field.launcher, *field.balls, *field.grid);
  EXPECT_TRUE(c.cleared);
  // Missing to either side is a flight that takes nothing off: the straight-on shot is the one chosen.
  const BotAim::Outcome away = aim.Fly(*field.launcher, *field.balls, *field.grid, c.aimPoint * -1.f);
  EXPECT_EQ(away.broken, 0);

  Input::Current().QueueTap(c.screenPoint, Time::FrameCount() + 1);
  for (int i = 0; i < 600 && kept->hasSomething; ++i) engine->Step();
  EXPECT_FALSE(kept->hasSomething) << "the game's launcher, fed the bot's press, broke the brick";
  EXPECT_EQ(field.grid->CountTotalBricks(), 0);
}

}  // namespace
}  // namespace inward::test
