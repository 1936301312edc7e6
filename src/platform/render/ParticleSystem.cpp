#include "platform/render/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"

namespace inward {
namespace {

Vector2 Direction(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vector2 Turn(Vector2 v, float degrees) {
  const Vector2 d = Direction(degrees);
  return {v.x * d.x - v.y * d.y, v.x * d.y + v.y * d.x};
}

float Pick(RandomSource& rng, FloatRange r) { return rng.Range(std::min(r.min, r.max), std::max(r.min, r.max)); }

SDL_Color ToSdl(Color c) { return {Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)}; }

// Unit circle points for the fan of a soft disc, by segment count.
struct CircleTable {
  std::vector<Vector2> points;
  explicit CircleTable(int segments) {
    for (int i = 0; i < segments; ++i) points.push_back(Direction(360.f * static_cast<float>(i) / static_cast<float>(segments)));
  }
};
const CircleTable& Circle(int segments) {
  static const CircleTable six(6), eight(8), twelve(12), sixteen(16);
  switch (segments) {
    case 6: return six;
    case 8: return eight;
    case 12: return twelve;
    default: return sixteen;
  }
}

}  // namespace

// Where the soft disc's image is; without it discs are drawn as fans fading to their rim.
constexpr const char* kSoftCircle = "effects/soft-circle.png";

struct ParticleSystem::DrawBuffers {
  // [0] blended, [1] additive shapes; [2] blended, [3] additive soft discs (the disc image).
  std::vector<SDL_Vertex> vertices[4];
  std::vector<int> indices[4];
};

ParticleSystem::ParticleSystem() : buffers(std::make_unique<DrawBuffers>()) {}
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
  if (effect.playOnAwake) Play();
}

void ParticleSystem::OnDestroy() {
  Release(static_cast<int>(particles.size()));
  particles.clear();
}

void ParticleSystem::Update() { Simulate(Engine::Current().time.deltaTime); }

void ParticleSystem::Play() {
  rng.Seed(fixedSeed != 0 ? fixedSeed : Engine::Current().random.NextUInt());
  sortingOrder = effect.sortingOrder;
  cycleTime = 0;
  playing = true;
  rateCarry.assign(effect.emitters.size(), 0.f);
  started.assign(effect.emitters.size(), false);
  // Bursts at the start of the cycle are born now, so they show in this very frame.
  Simulate(0);
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() {
  Release(static_cast<int>(particles.size()));
  particles.clear();
}

void ParticleSystem::Release(int count) {
  if (budget && count > 0) budget->Give(count);
}

Vector2 ParticleSystem::Centre() const {
  return effect.worldSpace && transform ? transform->Position().XY() : Vector2{};
}

void ParticleSystem::Emit(int emitterIndex, int count) {
  const ParticleEmitter& e = effect.emitters[static_cast<std::size_t>(emitterIndex)];
  count = std::min(count, effect.maxParticles - static_cast<int>(particles.size()));
  if (count <= 0) return;
  if (!budget) {
    if (Engine* engine = Engine::TryCurrent()) budget = &engine->Service<ParticleBudget>();
  }
  if (budget) count = budget->Take(count);
  const float turn = effect.worldSpace && transform ? transform->Rotation() : 0.f;
  const Vector2 origin = Centre();
  for (int i = 0; i < count; ++i) {
    Particle p;
    const float spread = std::clamp(e.spread, 0.f, 360.f);
    const Vector2 dir = Direction(e.direction + turn + rng.Range(-0.5f * spread, 0.5f * spread));
    const Vector2 across{-dir.y, dir.x};
    p.position = origin + dir * Pick(rng, e.radius);
    p.velocity = dir * Pick(rng, e.speed) + across * Pick(rng, e.tangentSpeed);
    p.lifetime = std::max(1e-3f, Pick(rng, e.lifetime));
    p.size = std::max(0.f, Pick(rng, e.startSize));
    p.rotation = Pick(rng, e.startRotation);
    p.spin = Pick(rng, e.spin);
    const Color tintBy = e.tinted ? tint : Color::White();
    p.birthColor = Color::Lerp(e.startColor, e.startColorAlt, rng.Value()) * tintBy;
    p.endColor = e.endColor * tintBy;
    p.emitter = static_cast<std::uint16_t>(emitterIndex);
    particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0 || !std::isfinite(dt)) return;
  // Existing particles age and move first; the ones born below start at age 0.
  if (dt > 0 && !particles.empty()) {
    const Vector2 centre = Centre();
    const float turn = !effect.worldSpace && transform ? transform->Rotation() : 0.f;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
      Particle p = particles[i];
      p.age += dt;
      // An effect swapped for one with fewer emitters leaves orphans: they end here.
      if (p.age >= p.lifetime || p.emitter >= effect.emitters.size()) continue;
      const ParticleEmitter& e = effect.emitters[p.emitter];
      Vector2 accel{0, -e.gravity};
      if (turn != 0) accel = Turn(accel, -turn);  // gravity pulls down in the world, whatever the object's turn
      if (e.attraction != 0) accel += (centre - p.position).Normalized() * e.attraction;
      p.velocity += accel * dt;
      if (e.drag > 0) p.velocity *= std::exp(-e.drag * dt);
      p.position += p.velocity * dt;
      p.rotation += p.spin * dt;
      particles[kept++] = p;
    }
    Release(static_cast<int>(particles.size() - kept));
    particles.resize(kept);
  }
  if (!playing) return;
  if (started.size() != effect.emitters.size()) {
    started.assign(effect.emitters.size(), false);
    rateCarry.assign(effect.emitters.size(), 0.f);
  }
  const float duration = std::max(effect.duration, 0.01f);
  float from = cycleTime;
  float to = cycleTime + dt;
  // A long step (or a short looping cycle) may cross several cycle ends; each is emitted in turn.
  for (int guard = 0; guard < 64; ++guard) {
    const float end = std::min(to, duration);
    for (std::size_t i = 0; i < effect.emitters.size(); ++i) {
      const ParticleEmitter& e = effect.emitters[i];
      if (!started[i] && end >= e.delay) {
        started[i] = true;
        Emit(static_cast<int>(i), e.burstCount);
      }
      if (started[i] && e.rate > 0) {
        const float span = end - std::max(from, e.delay);
        if (span > 0) {
          rateCarry[i] += e.rate * span;
          const int n = static_cast<int>(rateCarry[i]);
          rateCarry[i] -= static_cast<float>(n);
          Emit(static_cast<int>(i), n);
        }
      }
    }
    if (to < duration) break;
    if (!effect.looping) {
      playing = false;
      break;
    }
    to -= duration;
    from = 0;
    std::fill(started.begin(), started.end(), false);
  }
  cycleTime = playing ? std::min(to, duration) : cycleTime + dt;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = Mathf::Clamp01(p.age / p.lifetime);
  return Color::Lerp(p.birthColor, p.endColor, t) * material.color;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = Mathf::Clamp01(p.age / p.lifetime);
  const float end = p.emitter < effect.emitters.size() ? effect.emitters[p.emitter].sizeAtEnd : 1.f;
  const float factor = Mathf::LerpUnclamped(1.f, end, t);
  return std::max(0.f, p.size * factor);
}

void ParticleSystem::Draw(RendererPass& pass) {
  if (particles.empty() || pass.pixelsPerUnit <= 0) return;
  Affine2D toPixels = pass.worldToPixels;
  if (!effect.worldSpace) {
    toPixels = toPixels * Affine2D::Translation(transform->Position().XY()) * Affine2D::Rotation(transform->Rotation());
  }
  const float ppu = pass.pixelsPerUnit;
  const float w = static_cast<float>(pass.width), h = static_cast<float>(pass.height);
  for (int k = 0; k < 4; ++k) {
    buffers->vertices[k].clear();
    buffers->indices[k].clear();
  }
  // The software rasteriser fills a textured upright quad as one scaled blit, far cheaper than
  // the triangles of a fan with per-vertex alpha (each of which it blends through a scratch surface).
  const RendererDevice::Texture* disc = pass.device.LoadTexture(kSoftCircle);
  for (const Particle& p : particles) {
    if (p.emitter >= effect.emitters.size()) continue;
    const ParticleEmitter& e = effect.emitters[p.emitter];
    const Color c = ColorOf(p);
    const float radius = 0.5f * SizeOf(p) * ppu;  // pixels
    if (c.a <= 0.002f || radius < 0.05f) continue;
    const Vector2 at = toPixels.Apply(p.position);
    float reach = radius;
    Vector2 axis{1, 0};
    float tail = 0;
    if (e.shape == ParticleShape::Spark) {
      const Vector2 v = toPixels.ApplyVector(p.velocity);
      tail = v.Magnitude() * e.stretch;
      axis = v.Normalized();
      if (axis == Vector2{}) axis = {0, -1};
      reach += tail;
    }
    if (at.x < -reach || at.y < -reach || at.x > w + reach || at.y > h + reach) continue;
    const bool image = e.shape == ParticleShape::SoftCircle && disc;
    const int slot = (image ? 2 : 0) + (e.additive ? 1 : 0);
    auto& vs = buffers->vertices[slot];
    auto& is = buffers->indices[slot];
    const int base = static_cast<int>(vs.size());
    const SDL_Color full = ToSdl(c);
    SDL_Color rim = full;
    rim.a = 0;
    const auto put = [&](Vector2 q, SDL_Color col) { vs.push_back(SDL_Vertex{{q.x, q.y}, col, {0, 0}}); };
    if (image) {
      vs.push_back(SDL_Vertex{{at.x - radius, at.y - radius}, full, {0, 0}});
      vs.push_back(SDL_Vertex{{at.x + radius, at.y - radius}, full, {1, 0}});
      vs.push_back(SDL_Vertex{{at.x + radius, at.y + radius}, full, {1, 1}});
      vs.push_back(SDL_Vertex{{at.x - radius, at.y + radius}, full, {0, 1}});
      is.insert(is.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      continue;
    }
    switch (e.shape) {
      case ParticleShape::SoftCircle: {
        const int segments = radius < 4 ? 6 : radius < 12 ? 8 : radius < 40 ? 12 : 16;
        const auto& unit = Circle(segments).points;
        // Small discs fade linearly from the centre; larger ones keep a brighter core (a second
        // ring at 45 % of the radius with 70 % of the alpha) so they read as glows, not cones.
        const bool core = radius >= 6;
        put(at, full);
        SDL_Color mid = full;
        mid.a = static_cast<Uint8>(full.a * 7 / 10);
        if (core) {
          for (const Vector2& u : unit) put(at + u * (radius * 0.45f), mid);
        }
        for (const Vector2& u : unit) put(at + u * radius, rim);
        const int n = segments;
        for (int s = 0; s < n; ++s) {
          const int a = s, b = (s + 1) % n;
          if (core) {
            is.insert(is.end(), {base, base + 1 + a, base + 1 + b});
            is.insert(is.end(), {base + 1 + a, base + 1 + n + a, base + 1 + n + b});
            is.insert(is.end(), {base + 1 + a, base + 1 + n + b, base + 1 + b});
          } else {
            is.insert(is.end(), {base, base + 1 + a, base + 1 + b});
          }
        }
        break;
      }
      case ParticleShape::Square: {
        const Vector2 ux = Turn({radius, 0}, -p.rotation);  // pixels have y down: turn the other way
        const Vector2 uy{-ux.y, ux.x};
        // SDL's software renderer draws an upright one-colour quad as a filled rectangle and
        // loses the additive blend on the way; one corner a step dimmer keeps it a triangle pair.
        SDL_Color first = full;
        if (e.additive && first.a > 0) --first.a;
        put(at - ux - uy, first);
        put(at + ux - uy, full);
        put(at + ux + uy, full);
        put(at - ux + uy, full);
        is.insert(is.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        break;
      }
      case ParticleShape::Spark: {
        // Half as wide as long at the head: a streak, not a kite.
        const Vector2 side{-axis.y * radius * 0.5f, axis.x * radius * 0.5f};
        put(at + axis * radius, full);
        put(at + side, full);
        put(at - axis * (tail + radius), rim);
        put(at - side, full);
        is.insert(is.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        break;
      }
    }
  }
  SDL_Renderer* sdl = pass.device.Sdl();
  pass.device.Flush();  // what was batched before is under the particles
  for (int k : {0, 2, 1, 3}) {  // what covers first, then what adds light
    if (buffers->indices[k].empty()) continue;
    const SDL_BlendMode mode = (k & 1) ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = k >= 2 ? disc->texture : nullptr;
    if (texture) {
      SDL_SetTextureBlendMode(texture, mode);
    } else {
      SDL_SetRenderDrawBlendMode(sdl, mode);
    }
    if (SDL_RenderGeometry(sdl, texture, buffers->vertices[k].data(), static_cast<int>(buffers->vertices[k].size()),
                           buffers->indices[k].data(), static_cast<int>(buffers->indices[k].size())) != 0) {
      static bool logged = false;  // one line, not one a frame
      if (!logged) Debug::LogError(std::string("PARTICLES: GEOMETRY FAILED: ") + SDL_GetError());
      logged = true;
    }
  }
}

}  // namespace inward
