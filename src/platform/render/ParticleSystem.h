#pragma once
// ParticleSystem: a renderer that emits, moves and draws short-lived particles.
//
//   auto* ps = spark->AddComponent<ParticleSystem>();
//   ParticleEmitter& e = ps->effect.emitters.emplace_back();
//   e.burstCount = 6;                       // at once, every time Play() starts a cycle
//   e.speed = {2, 4};                       // world units per second, drawn per particle
//   e.direction = 90; e.spread = 40;        // a 40-degree cone around the object's up
//   e.shape = ParticleShape::Spark;
//   ps->Play();
//
// Timing: Update advances the system by the scaled frame delta, so time scale 0 freezes it.
// A cycle lasts `duration` seconds; each emitter starts `delay` seconds into it (its burst, then
// `rate` particles per second until the cycle ends). A looping system starts a new cycle when one
// ends; otherwise it stops emitting and its live particles finish their lives.
//
// Space: with `worldSpace` (the default) a particle is placed in the world where it was born and
// stays there when the object moves; otherwise particles keep their place relative to the object
// and move and turn with it. Sizes, speeds, distances and gravity are world units; the object's
// rotation turns the emission direction, its scale is not applied.
//
// Caps: at most `effect.maxParticles` live particles in this system and at most
// ParticleBudget::cap in the whole engine; a particle that would pass either is not born.
//
// Randomness: every Play() draws one number from the engine's random source and seeds the
// system's own generator with it. The same engine seed and the same calls give the same
// particles, and a frame rate that changes how often a rate emitter draws never shifts the draws
// the game makes from the engine's source.
//
// Drawing: a system's particles go to SDL_RenderGeometry in at most four indexed batches: covering
// shapes, covering soft discs, then the additive ones of each. Soft discs are quads of the disc
// image assets/effects/soft-circle.png (tools/make_particle_sprites.py), or fans fading to their rim
// when it cannot be loaded. Inside a batch, particles keep their birth order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/math/Math.h"
#include "platform/render/RendererComponent.h"

namespace inward {

enum class ParticleShape {
  SoftCircle,  // a disc fading from its colour at the centre to nothing at the rim
  Square,      // a solid square, turned by the particle's rotation (shards)
  Spark,       // a tapered streak along the velocity: head bright, tail transparent
};

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a single value is a range of one
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleEmitter {
  std::string name;
  // Emission.
  int burstCount = 0;    // particles at once when the emitter starts in a cycle
  float rate = 0;        // particles per second from then until the cycle ends
  float delay = 0;       // seconds into the cycle before the emitter starts
  // Birth.
  FloatRange lifetime{1};       // seconds
  FloatRange speed{1};          // world units per second along the emission direction (negative: inward)
  FloatRange tangentSpeed{0};   // world units per second across it (counter-clockwise positive): swirls
  float direction = 90;         // degrees, in the object's frame; 90 is up
  float spread = 360;           // width of the cone around `direction`; 360 is the full circle
  FloatRange radius{0};         // birth distance from the centre, along the emission direction
  FloatRange startSize{0.1f};   // world units across
  FloatRange startRotation{0};  // degrees (squares)
  FloatRange spin{0};           // degrees per second (squares)
  // Over life: linear from birth (0) to death (1).
  float sizeAtEnd = 1;          // factor of the start size at death
  Color startColor = Color::White();
  Color startColorAlt = Color::White();  // each particle's birth colour is a random mix of the two
  Color endColor{1, 1, 1, 0};
  bool tinted = false;          // colours are multiplied by the system's tint (the player's colour)
  // Motion.
  float gravity = 0;            // world units per second squared, pulling down (-y)
  float attraction = 0;         // world units per second squared toward the system's centre
  float drag = 0;               // per second: speed falls by the factor e^(-drag t)
  // Look.
  ParticleShape shape = ParticleShape::SoftCircle;
  bool additive = false;        // adds light instead of covering (glows, flashes)
  float stretch = 0.05f;        // sparks: seconds of travel the streak's tail trails behind
};

// What an effect is, as authored: the emitters and how they run.
struct ParticleEffect {
  std::string name;
  float duration = 1;       // seconds of one cycle
  bool looping = false;
  bool playOnAwake = false;
  bool worldSpace = true;
  int maxParticles = 512;   // live particles of this system
  int sortingOrder = 0;
  std::vector<ParticleEmitter> emitters;
};

// The engine-wide count of live particles, so a storm of bursts cannot eat the frame.
class ParticleBudget : public EngineService {
public:
  explicit ParticleBudget(Engine&) {}
  int cap = 4096;
  int Live() const { return live; }
  // Internal (ParticleSystem).
  int Take(int wanted) {
    const int granted = std::max(0, std::min(wanted, cap - live));
    live += granted;
    return granted;
  }
  void Give(int count) { live = std::max(0, live - count); }

private:
  int live = 0;
};

// The look a renderer gives all of a system's particles over their own colours (scene materials).
struct ParticleMaterial {
  std::string name;
  Color color = Color::White();
};

class ParticleSystem : public RendererComponent {
public:
  ParticleSystem();
  ~ParticleSystem() override;

  ParticleEffect effect;               // its sortingOrder becomes the renderer's at every Play()
  Color tint = Color::White();         // for tinted emitters
  ParticleMaterial material;           // multiplies every particle's colour
  std::uint32_t fixedSeed = 0;         // non-zero: every Play() reseeds with this instead of drawing

  // Starts a cycle from its beginning (bursts fire again); live particles stay.
  void Play();
  // No new particles; live ones finish their lives.
  void Stop();
  // Removes every live particle at once; emission goes on as it was.
  void Clear();
  // Emitting: played, not stopped, and (unless looping) still inside its cycle.
  bool IsPlaying() const { return playing; }
  // Emitting or holding live particles.
  bool IsAlive() const { return playing || !particles.empty(); }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  // Seconds since the current cycle started.
  float CycleTime() const { return cycleTime; }
  // Advances the system by `seconds` (Update does this with the scaled frame delta).
  void Simulate(float seconds);

  struct Particle {
    Vector2 position;  // world units: in the world, or relative to the object (local simulation)
    Vector2 velocity;
    float age = 0, lifetime = 1;
    float size = 0.1f;
    float rotation = 0, spin = 0;
    Color birthColor, endColor;
    std::uint16_t emitter = 0;
  };
  const std::vector<Particle>& Particles() const { return particles; }
  // The colour and size a particle has now (after the over-life rules).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void Draw(RendererPass& pass) override;

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  struct DrawBuffers;
  void Emit(int emitterIndex, int count);
  void Release(int count);
  Vector2 Centre() const;

  std::vector<Particle> particles;
  std::vector<float> rateCarry;     // per emitter: fractional particles owed by the rate
  std::vector<bool> started;        // per emitter: its burst has fired this cycle
  float cycleTime = 0;
  bool playing = false;
  RandomSource rng;
  ParticleBudget* budget = nullptr;
  std::unique_ptr<DrawBuffers> buffers;
};

}  // namespace inward
