/*
 * Turns a JSON description into a Content value, and that into live scene objects: a gradient
 * sprite and a set of particle systems. Load checks the file field by field, so a bad entry is
 * logged and dropped while the rest of the file still counts. Build does no checking of its own:
 * it passes the values on to the components and returns pointers to what it made. The ranges
 * enforced while loading are therefore the ones the effects rely on.
 */
#include "app/scenes/BackgroundBuilder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/scenes/ScenePieces.h"
#include "effects/AnimateBackground.h"
#include "effects/ParticlesBackground.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffectFile.h"
#include "platform/render/SpriteRenderer.h"

namespace inward {
namespace {

using json = nlohmann::json;

// Passed as bounds to the reader and the parser; 1 << 20 is 1048576 bytes. A file that either of
// them refuses gets the same fallback colours as a missing one.
constexpr std::size_t maxFileBytes = 1 << 20;
constexpr int maxDepth = 8;

void Problem(const std::string& path, const std::string& where, const std::string& why) {
  Debug::LogError("BACKGROUND: " + path + ": " + where + ": " + why);
}

// Needs exactly four numbers, alpha included: [0.1, 0.2, 0.3] gives nullopt. Nothing is clamped,
// so a single channel of 1.2 rejects the whole colour.
std::optional<Color> ColorOf(const json& v) {
  if (!v.is_array() || v.size() != 4) return std::nullopt;
  float c[4];
  for (int i = 0; i < 4; ++i) {
    if (!v[static_cast<std::size_t>(i)].is_number()) return std::nullopt;
    c[i] = v[static_cast<std::size_t>(i)].get<float>();
    // Negated so that a NaN, for which both comparisons are false, is turned away as well.
    if (!(c[i] >= 0 && c[i] <= 1)) return std::nullopt;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

// Replaces `out` as a pair or not at all, so a new minimum never meets an old maximum. An absent
// key returns without a log entry, and equal ends such as [2, 2] pass.
void ReadRange(const json& o, const char* key, std::pair<float, float>& out, const std::string& path) {
  if (!o.contains(key)) return;
  const json& v = o[key];
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    const float lo = v[0].get<float>(), hi = v[1].get<float>();
    if (lo >= 0 && hi >= lo && hi <= 100) {
      out = {lo, hi};
      return;
    }
  }
  Problem(path, std::string("background.") + key, "not a range [min, max] in 0..100");
}

// The bounds are inclusive and tested on the double, before the conversion to T. An int field then
// loses its fraction: 15.7 passes 1..1000 and is stored as 15. A refused value leaves `out`
// untouched.
template <class T>
void ReadNumber(const json& o, const char* key, T& out, double lo, double hi, const std::string& where,
                const std::string& path) {
  if (!o.contains(key)) return;
  const json& v = o[key];
  if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi) {
    out = v.get<T>();
    return;
  }
  Problem(path, where + "." + key, "not a number in " + std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace

BackgroundBuilder::Content BackgroundBuilder::Content::LoadShipped() { return Load(AssetsFolder() + "/effects/background.json"); }

BackgroundBuilder::Content BackgroundBuilder::Content::Load(const std::string& path) {
  Content c;
  // Fills only an empty list, so one valid colour from the file is enough to keep both defaults
  // out. It runs before every return of Load.
  const auto fallback = [&c] {
    if (c.possibleColors.empty()) c.possibleColors = {{0.031f, 0.047f, 0.137f, 1}, {0.039f, 0.086f, 0.2f, 1}};
  };
  std::optional<std::string> text = Files::ReadText(path, maxFileBytes);
  if (!text) {
    Problem(path, "file", "cannot be read");
    fallback();
    return c;
  }
  std::string error;
  std::optional<json> root = ParseBoundedJson(*text, maxFileBytes, maxDepth, &error);
  if (!root || !root->is_object()) {
    Problem(path, "file", root ? "not a JSON object" : error);
    fallback();
    return c;
  }
  if (root->contains("background") && (*root)["background"].is_object()) {
    const json& b = (*root)["background"];
    if (b.contains("possibleColors") && b["possibleColors"].is_array()) {
      std::size_t i = 0;
      for (const json& v : b["possibleColors"]) {
        if (std::optional<Color> col = ColorOf(v)) c.possibleColors.push_back(*col);
        else Problem(path, "background.possibleColors[" + std::to_string(i) + "]", "not a colour [r, g, b, a] in 0..1");
        // Counts rejected entries too, so the index in the log is the position in the file.
        ++i;
      }
    }
    ReadRange(b, "speedARandom", c.speedARandom, path);
    ReadRange(b, "speedBRandom", c.speedBRandom, path);
    if (b.contains("goingOutwards") && b["goingOutwards"].is_boolean()) c.goingOutwards = b["goingOutwards"].get<bool>();
    ReadNumber(b, "opacity", c.opacity, 0, 1, "background", path);
  } else {
    Problem(path, "background", "missing");
  }
  if (root->contains("particles") && (*root)["particles"].is_object()) {
    const json& p = (*root)["particles"];
    ReadNumber(p, "waiting", c.waiting, 0.1, 600, "particles", path);
    ReadNumber(p, "ranMin", c.ranMin, 1, 1000, "particles", path);
    ReadNumber(p, "ranMax", c.ranMax, 1, 1000, "particles", path);
    // Two numbers can each be in range and still clash, also with a default: a file giving only
    // ranMin 50 meets the default ranMax 40, which is logged and raised to 51.
    if (c.ranMax <= c.ranMin) {
      Problem(path, "particles.ranMax", "must be above ranMin");
      c.ranMax = c.ranMin + 1;
    }
  }
  // Takes the raw text, not the parsed root, and runs even when the settings above were absent or
  // refused.
  c.particles = ParticleEffectFile::Parse(*text, path);
  fallback();
  return c;
}

BackgroundBuilder::Pieces BackgroundBuilder::Build(Scene& scene, GameObject* parent, const BoardContent& board,
                                                   const Content& content) {
  using namespace scenes;
  Pieces p;
  p.root = scene.CreateObject("Backdrop", parent);

  // The gradient covers the view, also on screens up to 9:21 that show the whole width, and a
  // margin for the camera shake; upright and opaque, under the hexagon outlines, so it is drawn as
  // one stretched copy without blending.
  GameObject* bgObject = scene.CreateObject("AnimatedBackground", p.root);
  // Half extents, doubled in the sprite size. With cameraSize 5 and cameraAspect 0.5625, viewW is
  // 2.8125 and viewH is max(5, 6.5625) = 6.5625, so the sprite measures 8.625 by 16.125; the added
  // 3 leaves 1.5 units on each side.
  const float viewW = board.cameraSize * board.cameraAspect, viewH = std::max(board.cameraSize, viewW * 21.f / 9.f);
  p.gradient = AddSprite(*bgObject, Sprite::Shape(SpriteShape::Square), {2 * viewW + 3, 2 * viewH + 3},
                         {1, 1, 1, content.opacity}, backgroundOrder - 1);
  bgObject->SetActive(false);  // set up first: showing it draws the colours
  auto* bg = bgObject->AddComponent<AnimateBackground>();
  bg->mat = std::make_shared<Material>();
  bg->mat->name = "AnimatedBackground";
  bg->mat->shader = MaterialShader::Gradient;
  bg->possibleColors = content.possibleColors;
  bg->speedARandom = content.speedARandom;
  bg->speedBRandom = content.speedBRandom;
  bg->goingOutwards = content.goingOutwards;
  p.background = bg;
  // Comes last, so that the material, colours and speeds are in place when the component is
  // switched on.
  bg->Activation(true);

  GameObject* particlesObject = scene.CreateObject("BackgroundParticles", p.root);
  auto* pb = particlesObject->AddComponent<ParticlesBackground>();
  pb->waiting = content.waiting;
  pb->ranMin = content.ranMin;
  pb->ranMax = content.ranMax;
  for (const ParticleEffect& e : content.particles) {
    GameObject* o = scene.CreateObject(e.name.empty() ? "BackgroundSystem" : e.name, particlesObject);
    // Around the board centre, where the launcher sits (the world origin).
    auto* system = o->AddComponent<ParticleSystem>();
    system->effect = e;
    system->sortingOrder = e.sortingOrder;
    pb->particles.push_back(system);
  }
  p.particles = pb;
  return p;
}

}  // namespace inward
