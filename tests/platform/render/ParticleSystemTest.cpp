/*
 * Plays particle systems in a small engine and checks counts, motion, colours and pixels at known
 * times. An effect is built from emitters, put on a system, started with Play and advanced by
 * engine steps of a sixtieth of a second, or by calling Simulate directly. The burst of an
 * undelayed emitter appears within Play itself, so limits and effect settings must be in place
 * before it. Systems in one engine share its ParticleBudget and its random source; tests that need
 * a fresh budget or a chosen seed therefore create an Engine of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/Random.h"
#include "platform/io/Debug.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

using test::PixelIs;
using test::RenderFixture;

// The step for tests that call Simulate themselves instead of stepping the engine; 60 of them make
// one second.
constexpr float kFrame = 1.f / 60.f;

// One emitter that keeps its particles still: place, colour and size are then easy to predict.
ParticleEmitter Still(int burst, float lifetime = 1) {
  ParticleEmitter e;
  e.burstCount = burst;
  e.lifetime = lifetime;
  e.speed = 0;
  e.startSize = 0.5f;
  // A factor on the start size reached at the end of life, so 1 keeps the size constant.
  e.sizeAtEnd = 1;
  // Birth colours and end colour are equal, so neither the choice between the two birth colours
  // nor the fade over life changes what is seen.
  e.startColor = e.startColorAlt = e.endColor = {1, 1, 1, 1};
  return e;
}

// Adds helpers for building effects and placing them in the fixture's active scene.
class ParticleSystemTest : public RenderFixture {
protected:
  // Leaves the system unstarted by the helper, so the caller can still change its material or
  // effect before calling Play. The returned pointer is for use while the object exists; the scene
  // created that object.
  ParticleSystem* Add(ParticleEffect fx, Vector2 at = {}) {
    GameObject* o = engine.ActiveScene().CreateObject("Effect");
    o->transform.SetPosition(at);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->effect = std::move(fx);
    return ps;
  }
  // Static and free of the fixture's engine, so tests with a local Engine can use it as well.
  static ParticleEffect Effect(std::vector<ParticleEmitter> emitters, float duration = 1, bool looping = false) {
    ParticleEffect fx;
    fx.duration = duration;
    fx.looping = looping;
    fx.emitters = std::move(emitters);
    return fx;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
};

// Checks that a burst is cut to whichever runs out first, the system's maxParticles or the places
// left in the engine's budget, and that places come back when particles go.
TEST_F(ParticleSystemTest, BurstsAreCappedPerSystemAndAcrossTheEngine) {
  struct Case {
    const char* what;
    int burstA, capA, burstB, capB, globalCap;
    int expectA, expectB;
  };
  // In the third case a takes 20 of the 30 places, so b asks for 20 and gets 10. In the fourth a
  // alone is cut from 30 wanted to the 30 allowed, and b's 5 find nothing left.
  const Case cases[] = {
      {"a burst under its cap", 10, 100, 0, 100, 4096, 10, 0},
      {"a burst over its system's cap", 50, 20, 0, 100, 4096, 20, 0},
      {"two bursts share the engine's cap, first come first served", 20, 100, 20, 100, 30, 20, 10},
      {"the engine's cap already reached", 30, 100, 5, 100, 30, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine per case starts with an empty budget; the fixture's would carry counts over.
    Engine local;
    local.Service<ParticleBudget>().cap = c.globalCap;
    const auto make = [&](int burst, int cap) {
      auto* ps = local.ActiveScene().CreateObject("Effect")->AddComponent<ParticleSystem>();
      ps->effect = Effect({Still(burst)});
      ps->effect.maxParticles = cap;
      ps->Play();
      return ps;
    };
    // The order matters: a plays before b and so has first claim on the shared budget.
    ParticleSystem* a = make(c.burstA, c.capA);
    ParticleSystem* b = make(c.burstB, c.capB);
    EXPECT_EQ(a->ParticleCount(), c.expectA);
    EXPECT_EQ(b->ParticleCount(), c.expectB);
    EXPECT_EQ(local.Service<ParticleBudget>().Live(), c.expectA + c.expectB);
    // Dead, cleared and destroyed particles give their place back.
    a->Clear();
    // Clear returns the places at once; no step is needed in between.
    EXPECT_EQ(local.Service<ParticleBudget>().Live(), c.expectB);
    local.Destroy(b->gameObject);
    // The count is read after a full step, when the destroyed object is gone with its particles.
    local.Step();
    EXPECT_EQ(local.Service<ParticleBudget>().Live(), 0);
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereBornLocalOnesFollowTheObject) {
  SetUpScene(300, 300, 2.5f);  // 60 pixels per unit
  for (bool world : {true, false}) {
    SCOPED_TRACE(world ? "world space" : "local space");
    // A life of 10 seconds far outlasts the four frames of the test, so a missing particle cannot
    // be put down to age.
    ParticleEffect fx = Effect({Still(1, 10)});
    fx.worldSpace = world;
    fx.emitters[0].shape = ParticleShape::Square;
    fx.emitters[0].startColor = fx.emitters[0].startColorAlt = fx.emitters[0].endColor = {0, 1, 0, 1};
    ParticleSystem* ps = Add(fx, {-1, 0});
    ps->Play();
    Frames(2);
    // Moving and turning the object after the birth separates the two modes: in world space the
    // green square stays at (-1, 0), in local space it is found at (1, 1).
    ps->transform->SetPosition({1, 1});
    ps->transform->SetRotation(90);
    Frames(2);
    const Picture p = renderer->RenderPicture();
    // PixelIs gives a result object, so it is turned into a bool to compare with the mode. Both
    // places are probed, which also rules out a particle drawn twice or not at all.
    EXPECT_EQ(static_cast<bool>(PixelIs(p, ScreenOf({-1, 0}), {0, 1, 0, 1})), world);
    EXPECT_EQ(static_cast<bool>(PixelIs(p, ScreenOf({1, 1}), {0, 1, 0, 1})), !world);
    // Removes this pass's particle, which would otherwise still be in the next picture.
    engine.Destroy(ps->gameObject);
    engine.Step();
  }
}

// Follows one second-long looping effect that emits 60 particles a second, each living 30 frames,
// through Stop until the last has died.
TEST_F(ParticleSystemTest, StopEndsEmissionAndLiveParticlesFinishTheirLives) {
  ParticleEmitter e = Still(0, 0.5f);
  e.rate = 60;
  ParticleSystem* ps = Add(Effect({e}, 1, /*looping=*/true));
  ps->Play();
  Frames(20);  // 1/3 s of a particle a frame
  const int before = ps->ParticleCount();
  // Twenty frames at one particle a frame; the margin of one allows for rounding of the emission
  // time.
  EXPECT_NEAR(before, 20, 1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // The oldest is now about 25 frames old, still short of its 30, so the count must not move.
  Frames(5);
  EXPECT_EQ(ps->ParticleCount(), before) << "stop neither emits nor kills";
  // 45 frames after the play, particles born in roughly the first 15 frames have died and those
  // born up to the stop at frame 20 remain.
  Frames(20);  // past the oldest's half second, not the youngest's
  EXPECT_GT(ps->ParticleCount(), 0);
  EXPECT_LT(ps->ParticleCount(), before);
  // At frame 75 even the youngest, born around frame 20, is well past its 30 frames.
  Frames(30);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesAndEmissionGoesOn) {
  ParticleEmitter e = Still(10);
  e.rate = 60;
  ParticleSystem* ps = Add(Effect({e}, 1, true));
  ps->Play();
  Frames(10);
  ASSERT_GT(ps->ParticleCount(), 10);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsPlaying());
  Frames(10);
  // About 10 from the rate alone. A count near 20 would mean that Clear had restarted the cycle
  // and fired the burst again.
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
}

// Two particles belong to the first emitter and three to the second. After the swap the second no
// longer exists, so those three have no emitter to take their look or motion from.
TEST_F(ParticleSystemTest, AnEffectSwappedForFewerEmittersDropsTheOrphanedParticles) {
  SetUpScene(100, 100);
  ParticleSystem* ps = Add(Effect({Still(2, 5), Still(3, 5)}));
  ps->Play();
  // Ends emission, so the count checked below can come only from the five particles already born.
  ps->Stop();
  ps->effect = Effect({Still(1, 5)});
  // Rendered before any step on purpose: the orphans are still in the list then, and drawing must
  // cope with them.
  EXPECT_FALSE(renderer->RenderPicture().Empty());  // drawing skips them
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 2) << "the first emitter's particles live on";
  EXPECT_EQ(engine.Service<ParticleBudget>().Live(), 2);
}

// The delay of 0.5 s is 30 frames, the cycle 60, and the particles live 10 s, so counts only grow.
// Frame 29 shows 3 and frame 31 shows 3 + 2 = 5. By frame 91 a looping system has run both bursts
// again, at about 60 and 90, making 10; a single play stays at 5.
TEST_F(ParticleSystemTest, CyclesEndOrLoopAndDelayedEmittersStartLate) {
  ParticleEmitter early = Still(3, 10), late = Still(2, 10);
  late.delay = 0.5f;
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping ? "looping" : "once");
    ParticleSystem* ps = Add(Effect({early, late}, 1, looping));
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 3) << "the first burst shows in the frame of the play";
    Frames(29);
    EXPECT_EQ(ps->ParticleCount(), 3);
    Frames(2);
    EXPECT_EQ(ps->ParticleCount(), 5);
    Frames(60);  // past the cycle's end
    EXPECT_EQ(ps->IsPlaying(), looping);
    EXPECT_EQ(ps->ParticleCount(), looping ? 10 : 5);
    // Play restarts the cycle even while a looping system is running, so the early burst of 3
    // comes again at once: 10 + 3 = 13, or 5 + 3 = 8.
    ps->Play();  // a new cycle, the old particles kept
    EXPECT_EQ(ps->ParticleCount(), looping ? 13 : 8);
    engine.Destroy(ps->gameObject);
    engine.Step();
  }
}

// The lifetime is 1 second, so age in seconds and the share of life passed are the same number.
TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirLifeAtKnownTimes) {
  ParticleEmitter e = Still(1, 1);
  e.startSize = 0.2f;
  e.sizeAtEnd = 3;
  e.startColor = e.startColorAlt = {1, 0, 0, 1};
  e.endColor = {0, 0, 1, 0};
  ParticleSystem* ps = Add(Effect({e}));
  ps->material.color = {1, 1, 1, 0.5f};
  ps->Play();
  struct Probe {
    int frames;  // since the last probe
    float life;
  };
  // The frame counts add up: 0, 15, 30 and 61 frames since the play. The last goes one frame past
  // 60, so rounding in the summed time cannot leave the particle alive.
  for (const Probe& pr : {Probe{0, 0}, Probe{15, 0.25f}, Probe{15, 0.5f}, Probe{31, 1}}) {
    SCOPED_TRACE(pr.life);
    Frames(pr.frames);
    if (pr.life >= 1) {
      EXPECT_EQ(ps->ParticleCount(), 0) << "gone at the end of its life";
      continue;
    }
    ASSERT_EQ(ps->ParticleCount(), 1);
    // Fetched anew in each pass, since stepping may change the list it refers to.
    const ParticleSystem::Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.age, pr.life, 1e-4f);
    const Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 1 - pr.life, 1e-4f);
    EXPECT_NEAR(c.b, pr.life, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f * (1 - pr.life), 1e-4f) << "the material multiplies the alpha";
    // The size runs linearly from 1 to 3 times the start size: half way it is 0.2 * (1 + 1) = 0.4.
    EXPECT_NEAR(ps->SizeOf(p), 0.2f * (1 + 2 * pr.life), 1e-4f);
  }
}

TEST_F(ParticleSystemTest, GravityDragAndAttractionShapeTheFlight) {
  struct Case {
    const char* what;
    float speed, gravity, drag, attraction;
    Vector2 expected;  // after one second, from the origin, emitted straight up
    float tolerance;
  };
  // After one second gravity gives 2 * 1 - 4 / 2 = 0 and drag gives 1 - e^-2, about 0.865. Motion
  // in steps strays from these formulas: adding gravity once a frame can be off by about 4 / 120 =
  // 0.033, hence the 0.05 allowed.
  const Case cases[] = {
      {"straight flight", 2, 0, 0, 0, {0, 2}, 1e-3f},
      {"gravity pulls down: y = v t - g t^2 / 2", 2, 4, 0, 0, {0, 0}, 0.05f},
      {"drag slows: y = v (1 - e^-k) / k", 2, 0, 2, 0, {0, 2 * (1 - std::exp(-2.f)) / 2}, 0.02f},
      {"attraction turns a particle back toward the centre", 2, 0, 0, 8, {0, 0}, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleEmitter e = Still(1, 5);
    e.speed = c.speed;
    e.direction = 90;
    e.spread = 0;
    e.gravity = c.gravity;
    e.drag = c.drag;
    e.attraction = c.attraction;
    ParticleSystem* ps = Add(Effect({e}));
    ps->Play();
    // Calls Simulate directly and never steps the engine, so just these 60 steps move the
    // particle.
    for (int i = 0; i < 60; ++i) ps->Simulate(kFrame);
    const Vector2 at = ps->Particles().at(0).position;
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, c.tolerance);
  }
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesEverything) {
  ParticleEmitter e = Still(5, 1);
  e.speed = {1, 2};
  e.rate = 30;
  ParticleSystem* ps = Add(Effect({e}, 1, true));
  ps->Play();
  Frames(10);
  // A copy, not a reference: it has to keep the old values while the system runs on.
  const std::vector<ParticleSystem::Particle> before = ps->Particles();
  Time::SetTimeScale(0);
  // Two seconds of frames, twice the particles' life, so time leaking through would show as deaths
  // as well as births.
  Frames(120);
  ASSERT_EQ(ps->ParticleCount(), static_cast<int>(before.size())) << "no births, no deaths";
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ps->Particles()[i].position, before[i].position);
    EXPECT_EQ(ps->Particles()[i].age, before[i].age);
  }
  // The time scale is static and shared, so it must return to 1 for the step below and for tests
  // that run later.
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_NE(ps->Particles()[0].position, before[0].position);
}

// Compares runs with equal and different seeds, and checks that particles do not disturb the
// random numbers the game draws.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndTheGameDrawsStayPut) {
  ParticleEmitter e;
  e.burstCount = 20;
  e.rate = 200;
  e.speed = {0.5f, 3};
  e.lifetime = {0.2f, 1};
  e.startSize = {0.05f, 0.2f};
  // The lambda returns the particles by value; they have to outlive the local engine, which is
  // destroyed on return.
  const auto run = [&](std::uint32_t seed, int frames, std::uint32_t* nextGameDraw) {
    Engine local({true, 1.0 / 60.0, seed});
    auto* ps = local.ActiveScene().CreateObject("Effect")->AddComponent<ParticleSystem>();
    ps->effect = Effect({e}, 1, true);
    ps->Play();
    for (int i = 0; i < frames; ++i) local.Step();
    // Drawn after the last step, so its value reveals how many draws were taken before it.
    if (nextGameDraw) *nextGameDraw = local.random.NextUInt();
    return ps->Particles();
  };
  std::uint32_t afterShort = 0, afterLong = 0;
  const auto a = run(7, 30, &afterShort), b = run(7, 30, nullptr), c = run(8, 30, nullptr);
  // Only the next draw of the longer run is wanted; its particles are dropped.
  run(7, 90, &afterLong);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  ASSERT_FALSE(c.empty());
  EXPECT_NE(a[0].velocity, c[0].velocity) << "another seed, other particles";
  // A play takes one draw from the engine's source, however long the system then emits.
  RandomSource reference(7);
  // Skips the one draw that Play takes. The second draw for seed 7 must then equal what the game
  // gets next, after 30 frames as after 90.
  reference.NextUInt();
  EXPECT_EQ(afterShort, reference.NextUInt());
  EXPECT_EQ(afterLong, afterShort);
}

TEST_F(ParticleSystemTest, DrawsEachShapeInItsColourWithAdditiveLight) {
  SetUpScene(300, 300, 2.5f);  // 60 pixels per unit
  // A grey that is neither black nor white tells the modes apart: covering replaces it, while
  // additive red 0.5 gives 0.2 + 0.5 = 0.7 and leaves green and blue at 0.2.
  camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  struct Case {
    const char* what;
    ParticleShape shape;
    bool additive;
    Color color;
    Vector2 at;
    Vector2 probe;  // where its colour shows, world units
    Color expected;
  };
  // The two soft circle cases at (0, 1) share a place, as do the two sparks at (0, -1), and each
  // case adds a particle. The probes there see two layers: together they cover the spark's tail by
  // about 0.525 half way, as 0.2 + 0.8 * 0.525 = 0.62.
  const Case cases[] = {
      {"a square covers", ParticleShape::Square, false, {1, 0, 0, 1}, {-1.5f, 1}, {-1.3f, 1.2f}, {1, 0, 0, 1}},
      {"a soft circle is its colour at the centre", ParticleShape::SoftCircle, false, {0, 1, 0, 1}, {0, 1}, {0, 1},
       {0, 1, 0, 1}},
      {"a soft circle has faded by its rim", ParticleShape::SoftCircle, false, {0, 1, 0, 1}, {0, 1}, {0.24f, 1},
       {0.2f, 0.2f, 0.2f, 1}},
      {"additive light adds to the background", ParticleShape::Square, true, {0.5f, 0, 0, 1}, {1.5f, 1}, {1.5f, 1},
       {0.7f, 0.2f, 0.2f, 1}},
      {"an additive soft circle adds to the background", ParticleShape::SoftCircle, true, {0.5f, 0, 0, 1}, {1.5f, -1},
       {1.5f, -1}, {0.7f, 0.2f, 0.2f, 1}},
      {"a spark's head is its colour", ParticleShape::Spark, false, {1, 1, 0, 1}, {0, -1}, {0, -0.9f}, {1, 1, 0, 1}},
      {"a spark's tail fades: half way, about half the colour", ParticleShape::Spark, false, {1, 1, 0, 1}, {0, -1},
       {0, -1.25f}, {0.62f, 0.62f, 0.08f, 1}},
  };
  for (const Case& c : cases) {
    ParticleEmitter e = Still(1, 10);
    e.shape = c.shape;
    e.additive = c.additive;
    e.startColor = e.startColorAlt = e.endColor = c.color;
    if (c.shape == ParticleShape::Spark) {
      e.speed = 0.001f;  // the streak's direction: up; its tail: the stretch
      e.direction = 90;
      e.spread = 0;
      e.stretch = 300;   // 0.3 units of tail behind the head's 0.2
      e.startSize = 0.4f;
    }
    // No step follows the play, so the picture shows the particles at their birth places.
    Add(Effect({e}), c.at)->Play();
  }
  const Picture p = renderer->RenderPicture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(PixelIs(p, ScreenOf(c.probe), c.expected, 20));
  }
  // The spark reaches 0.2 + 0.3 = 0.5 below its centre at y = -1, so it ends at -1.5 and -1.6 must
  // be background.
  EXPECT_TRUE(PixelIs(p, ScreenOf({0, -1.6f}), {0.2f, 0.2f, 0.2f, 1})) << "nothing beyond the spark's tail";
}

// Points the asset folder at an empty one while rendering, so the disc image cannot be found and
// the fallback drawing is used.
TEST_F(ParticleSystemTest, WithoutTheDiscImageSoftCirclesAreDrawnAsFadingFans) {
  SetUpScene(300, 300, 2.5f);  // 60 pixels per unit
  camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  struct Case {
    float size;  // small discs fade straight from the centre, larger ones keep a core
    bool additive;
    int tolerance;  // at the centre pixel, half a pixel off the fan's centre point
  };
  // At 60 pixels per unit the 0.15 disc is 9 pixels wide. Half a pixel is then a ninth of the way
  // to the rim, so the fade already shows at the centre and needs the wider tolerance.
  const Case cases[] = {{0.15f, false, 40}, {0.8f, false, 12}, {0.8f, true, 12}};
  // Both loops walk x in the same steps from the same start; a change to one must be made in the
  // other, or the probes miss the discs.
  float x = -1.5f;
  for (const Case& c : cases) {
    ParticleEmitter e = Still(1, 10);
    e.shape = ParticleShape::SoftCircle;
    e.startSize = c.size;
    e.additive = c.additive;
    e.startColor = e.startColorAlt = e.endColor = {0, 1, 0, 1};
    Add(Effect({e}), {x, 0})->Play();
    x += 1.5f;
  }
  test::TempFolder empty("no-assets");
  const char* before = std::getenv("INWARD_ASSETS_DIR");
  // Copied because the text getenv points to may change once setenv is called.
  const std::string saved = before ? before : "";
  ::setenv("INWARD_ASSETS_DIR", empty.path.c_str(), 1);
  LogCapture log;
  const Picture p = renderer->RenderPicture();
  // A variable that was not set before is removed again rather than set to an empty string, which
  // getenv would report differently.
  if (before) ::setenv("INWARD_ASSETS_DIR", saved.c_str(), 1);
  else ::unsetenv("INWARD_ASSETS_DIR");
  EXPECT_FALSE(log.Entries().empty()) << "the missing image is logged";
  x = -1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Additive green over grey adds to each channel: 0.2 + 1 is capped at 1, while red and blue
    // stay at 0.2.
    const Color centre = c.additive ? Color{0.2f, 1, 0.2f, 1} : Color{0, 1, 0, 1};
    EXPECT_TRUE(PixelIs(p, ScreenOf({x, 0}), centre, c.tolerance));
    // The rim lies at half the size, so 0.48 is just inside it: for the 0.8 disc 0.384 of 0.4
    // units.
    EXPECT_TRUE(PixelIs(p, ScreenOf({x + 0.48f * c.size, 0}), {0.2f, 0.2f, 0.2f, 1}, 16)) << "faded by the rim";
    x += 1.5f;
  }
}

}  // namespace
}  // namespace inward
