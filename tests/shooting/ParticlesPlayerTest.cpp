/*
 * Turns lists of prefab entries into groups of particle copies and checks which copy a call
 * reaches. The player is filled while detached and then adopted into a scene, and its groups can
 * be read right after that without an engine step. An operation names a group by index, takes the
 * copy whose turn it is and moves that entry's counter on, so the result of a call depends on the
 * calls before it. The tests read copies back through the child tree, group first and copy second,
 * and see refused calls through captured log lines.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/render/RenderTestSupport.h"
#include "shooting/ParticlesPlayer.h"

namespace inward {
namespace {

// A small burst that lives long enough to be seen playing.
ParticleEffect Burst(const std::string& name) {
  ParticleEffect fx;
  fx.name = name;
  fx.duration = 1;
  ParticleEmitter& e = fx.emitters.emplace_back();
  e.burstCount = 3;
  // Outlives the one-second duration and any stop, so a test can still count the three particles
  // after stopping the effect.
  e.lifetime = 5;
  e.speed = 0;
  e.tinted = true;
  // Both ends of the start colour are the same white, which leaves no random spread and lets a
  // tint be compared exactly.
  e.startColor = e.startColorAlt = {1, 1, 1, 1};
  return fx;
}

class ParticlesPlayerTest : public ::testing::Test {
protected:
  // Effect objects in the scene, then a player (built detached, as a scene builder does) with one
  // entry per effect.
  ParticlesPlayer* MakePlayer(const std::vector<std::pair<std::string, int>>& entries, bool firstInactive = false) {
    std::vector<ParticleInstances> prefabs;
    for (const auto& [name, instances] : entries) {
      GameObject* o = engine.ActiveScene().CreateObject(name);
      o->AddComponent<ParticleSystem>()->effect = Burst(name);
      // The list is still empty only while the first entry is handled, because the push comes
      // after this line.
      if (firstInactive && prefabs.empty()) o->SetActive(false);
      prefabs.push_back({name, o, instances, 0});
    }
    auto root = std::make_unique<GameObject>("Particles");
    auto* player = root->AddComponent<ParticlesPlayer>();
    // The list must be in place before Adopt: callers count groups straight after this function
    // returns, with no step in between.
    player->prefabs = prefabs;
    engine.ActiveScene().Adopt(std::move(root));
    return player;
  }
  static ParticleSystem* Copy(ParticlesPlayer* p, int group, int child) {
    // The group number is a position among the groups really made, so it falls behind the entry
    // index once an entry without instances has been skipped.
    return p->gameObject->Child(group)->Child(child)->GetComponent<ParticleSystem>();
  }

  Engine engine;
};

TEST_F(ParticlesPlayerTest, GroupsAreNamedInOrderAndHoldThePrefabThenStoppedClones) {
  LogCapture log;
  ParticlesPlayer* p = MakePlayer({{"Puff", 3}, {"Unused", 0}, {"Spark", 2}}, /*firstInactive=*/true);
  ASSERT_EQ(p->gameObject->ChildCount(), 2);
  EXPECT_EQ(p->gameObject->Child(0)->name, "Group-0-Puff");
  EXPECT_EQ(p->gameObject->Child(1)->name, "Group-1-Spark") << "an entry without instances makes no group";
  EXPECT_TRUE(log.Contains("ENTRY 1 (Unused) HAS NO INSTANCES"));
  GameObject* puffs = p->gameObject->Child(0);
  ASSERT_EQ(puffs->ChildCount(), 3);
  EXPECT_EQ(puffs->Child(0), p->prefabs[0].prefab) << "the first copy is the prefab itself";
  EXPECT_TRUE(puffs->Child(0)->ActiveSelf()) << "an inactive prefab is activated";
  for (int k = 1; k < 3; ++k) {
    // Starts at 1 because copy 0 is the prefab, checked above by identity.
    ParticleSystem* clone = Copy(p, 0, k);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->effect.name, "Puff");
    EXPECT_EQ(clone->effect.emitters.size(), 1u);
    EXPECT_FALSE(clone->IsPlaying());
  }
  // The group shift is what callers get: effect 1 is now the spark's group.
  p->PlayOnly(1);
  EXPECT_TRUE(Copy(p, 1, 0)->IsPlaying());
}

TEST_F(ParticlesPlayerTest, EveryOperationTakesTheNextCopyInTurn) {
  struct Case {
    const char* what;
    int instances;
    std::vector<char> ops;     // P play-and-position, O play only, S stop only, C clear only, M position only
    std::vector<int> copies;   // the copy each op takes
  };
  const Case cases[] = {
      {"three instances played four times: the fourth reuses the first", 3, {'P', 'P', 'P', 'P'}, {0, 1, 2, 0}},
      {"stop and clear advance the turn too", 2, {'O', 'S', 'C', 'M', 'P'}, {0, 1, 0, 1, 0}},
      {"one instance is always the same copy", 1, {'P', 'S', 'P'}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine and player per case start the turn at the first copy again.
    Engine local;
    auto root = std::make_unique<GameObject>("Particles");
    // The prefab begins as the player's own child; moved into its group, it makes room for
    // Child(0) to be the group, as the position check below expects.
    GameObject* fx = root->CreateChild("Fx");
    fx->AddComponent<ParticleSystem>()->effect = Burst("Fx");
    root->AddComponent<ParticlesPlayer>()->prefabs = {{"Fx", fx, c.instances, 0}};
    auto* p = root->GetComponent<ParticlesPlayer>();
    local.ActiveScene().Adopt(std::move(root));
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
      // A different place per op, so a position left by an earlier op on a reused copy cannot
      // pass.
      const Vector3 at{static_cast<float>(i + 1), 0, 0};
      switch (c.ops[i]) {
        case 'P': p->PlayAndPosition(0, at); break;
        case 'O': p->PlayOnly(0); break;
        case 'S': p->StopOnly(0); break;
        case 'C': p->ClearOnly(0); break;
        case 'M': p->PositionOnly(0, at); break;
      }
      // The counter stands one past the copy just taken. With three instances it reads 1, 2, 3 and
      // then 1: it wraps when the next copy is taken, not when the last one is.
      EXPECT_EQ(p->prefabs[0].current, c.copies[i] + 1) << "op " << i;
      if (c.ops[i] == 'P' || c.ops[i] == 'M') {
        EXPECT_EQ(p->gameObject->Child(0)->Child(c.copies[i])->transform.Position(), at) << "op " << i;
      }
    }
  }
}

// With two copies, play takes copy 0, the first stop takes copy 1, which was idle, and the second
// stop wraps round to copy 0. A caller that wants to stop what it just played needs one instance
// or a full round of calls.
TEST_F(ParticlesPlayerTest, StopOnlyAfterPlayOnlyStopsTheOtherCopy) {
  ParticlesPlayer* p = MakePlayer({{"Fx", 2}});
  p->PlayOnly(0);
  p->StopOnly(0);
  EXPECT_TRUE(Copy(p, 0, 0)->IsPlaying()) << "the playing copy goes on";
  EXPECT_FALSE(Copy(p, 0, 1)->IsPlaying());
  p->StopOnly(0);  // the turn is back at the first
  EXPECT_FALSE(Copy(p, 0, 0)->IsPlaying());
  // No engine step has run, so these three are the burst emitted by the play call itself.
  EXPECT_EQ(Copy(p, 0, 0)->ParticleCount(), 3) << "stopped, its particles finish";
}

TEST_F(ParticlesPlayerTest, PlaysTakeADepthAColourOrANormal) {
  ParticlesPlayer* p = MakePlayer({{"Fx", 1}, {"Shards", 1}, {"Sparks", 1}});
  p->PlayAndPosition_2(0, {1, 2}, 5);
  EXPECT_EQ(Copy(p, 0, 0)->transform->Position(), (Vector3{1, 2, 5}));
  const Color brick{0.9f, 0.3f, 0.2f, 1};
  p->PlayAndPosition(1, {0, 0, 2}, brick);
  // Must be fatal, since the next check indexes the first particle.
  ASSERT_GT(Copy(p, 1, 0)->ParticleCount(), 0);
  EXPECT_EQ(Copy(p, 1, 0)->Particles()[0].birthColor, brick) << "tinted emitters take the brick's colour";
  p->PlayAndPositionAlong(2, {0, 0, 2}, {1, 0});
  // A turn of -90 degrees is clockwise and carries up, (0, 1), onto the normal (1, 0).
  EXPECT_NEAR(Copy(p, 2, 0)->transform->Rotation(), -90, 1e-3f) << "up turned onto the normal";
}

TEST_F(ParticlesPlayerTest, AnIndexWithoutAGroupIsLoggedAndDoesNothing) {
  LogCapture log;
  ParticlesPlayer* p = MakePlayer({{"Fx", 1}, {"Gone", 0}});
  p->PlayOnly(7);
  p->PlayOnly(-1);
  // Index 1 lies inside the list, so it gets past the range check that refuses 7 and -1 and fails
  // later, with a message of its own.
  p->PlayAndPosition(1, {1, 1, 1});  // the entry exists, its group does not
  EXPECT_TRUE(log.Contains("PARTICLES PLAYER: NO EFFECT 7"));
  EXPECT_TRUE(log.Contains("PARTICLES PLAYER: NO EFFECT -1"));
  EXPECT_TRUE(log.Contains("PARTICLES PLAYER: EFFECT 1 HAS NO COPY 0"));
}

TEST_F(ParticlesPlayerTest, TheGameEffectsAreNineAndAShortFileIsFilledWithPuffs) {
  {
    // Scoped so that this capture ends before the short file is loaded, whose eight warnings are
    // expected.
    LogCapture log;
    const auto shipped = ParticlesPlayer::LoadGameEffects();
    ASSERT_EQ(shipped.size(), 9u);
    for (const ParticleEffect& fx : shipped) EXPECT_FALSE(fx.emitters.empty()) << fx.name;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  }
  test::TempFolder dir("fx");
  ASSERT_TRUE(Files::WriteAtomic(dir.path + "/fx.json", R"({"effects": [{"name": "A", "emitters": [{}]}]})"));
  LogCapture log;
  const auto effects = ParticlesPlayer::LoadGameEffects(dir.path + "/fx.json");
  ASSERT_EQ(effects.size(), 9u);
  EXPECT_EQ(effects[0].name, "A");
  EXPECT_EQ(effects[8].name, "Effect8");
  // One effect in the file out of nine leaves eight to fill, named by their index up to Effect8.
  EXPECT_EQ(log.Count("missing; a plain puff instead"), 8);
  // The player built from them has one group per effect, in order.
  ParticlesPlayer* p = ParticlesPlayer::Build(engine.ActiveScene(), effects, {2});
  // The counts given to Build cover just the first effect, with 2. The others still get a group,
  // so a missing count does not mean zero instances, which would make none.
  ASSERT_EQ(p->gameObject->ChildCount(), 9);
  EXPECT_EQ(p->gameObject->Child(0)->name, "Group-0-A");
  EXPECT_EQ(p->gameObject->Child(0)->ChildCount(), 2);
  EXPECT_EQ(p->gameObject->Child(8)->name, "Group-8-Effect8");
}

}  // namespace
}  // namespace inward
