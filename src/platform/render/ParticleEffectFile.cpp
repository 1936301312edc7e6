/*
 * Reads particle effects from JSON text and carries on past faulty values, logging each with its
 * place. Load hands the file's text to Parse, which turns down the whole text if it is too big,
 * malformed or too deep, then builds each effect with EffectFromJson and its emitters with
 * EmitterFromJson. Both of these fill a default object through a FieldReader, which remembers the
 * keys it was asked for, so the check for unknown keys has to come after the last read.
 */
#include "platform/render/ParticleEffectFile.h"

#include <cmath>
#include <set>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"

namespace inward {
namespace {

using json = nlohmann::json;

// Reads the keys of one JSON object, logging every fault with its place; a faulty value leaves
// the field as it was.
class FieldReader {
public:
  FieldReader(const json& object, std::string where) : j(object), where(std::move(where)) {}

  void Fail(const std::string& key, const std::string& why) const {
    Debug::LogWarning("PARTICLE EFFECTS: " + where + (key.empty() ? "" : "." + key) + ": " + why);
  }

  // Notes the key as known even when the object lacks it; Unknown reports whatever was never asked
  // for here. Null means absent, which callers treat as "keep the default" without logging.
  const json* Find(const char* key) {
    known.insert(key);
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }

  bool Number(const json& v, float lo, float hi, float& out, const std::string& key) const {
    if (!v.is_number()) {
      Fail(key, "not a number");
      return false;
    }
    const double d = v.get<double>();
    // Checked as a double, before narrowing, so a value too large for a float is refused rather
    // than converted; `out` is written only on success.
    if (!std::isfinite(d) || d < lo || d > hi) {
      Fail(key, "out of range " + Text(lo) + ".." + Text(hi));
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  void Float(const char* key, float lo, float hi, float& field) {
    if (const json* v = Find(key)) Number(*v, lo, hi, field, key);
  }
  void Int(const char* key, int lo, int hi, int& field) {
    const json* v = Find(key);
    if (!v) return;
    // Goes by how the number is written: 14 passes, while 14.0 is parsed as a floating-point value
    // and refused.
    if (!v->is_number_integer()) {
      Fail(key, "not a whole number");
      return;
    }
    const long long n = v->get<long long>();
    if (n < lo || n > hi) {
      Fail(key, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
      return;
    }
    field = static_cast<int>(n);
  }
  void Bool(const char* key, bool& field) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) {
      Fail(key, "not true or false");
      return;
    }
    field = v->get<bool>();
  }
  void String(const char* key, std::string& field) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) {
      Fail(key, "not a string");
      return;
    }
    field = v->get<std::string>();
  }
  void Range(const char* key, float lo, float hi, FloatRange& field) {
    const json* v = Find(key);
    if (!v) return;
    // Filled apart from the field, so a good minimum followed by a bad maximum does not leave the
    // field half changed.
    FloatRange r;
    if (v->is_array()) {
      if (v->size() != 2) {
        Fail(key, "a range is one number or [min, max]");
        return;
      }
      if (!Number((*v)[0], lo, hi, r.min, key) || !Number((*v)[1], lo, hi, r.max, key)) return;
      if (r.min > r.max) {
        Fail(key, "min above max");
        return;
      }
    } else {
      if (!Number(*v, lo, hi, r.min, key)) return;
      // A single number is a range of no width: 2 means the same as [2, 2].
      r.max = r.min;
    }
    field = r;
  }
  bool ColorValue(const char* key, Color& field) {
    const json* v = Find(key);
    if (!v) return false;
    if (!v->is_array() || v->size() != 4) {
      Fail(key, "a colour is [r, g, b, a]");
      return false;
    }
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
      // One bad channel drops the whole colour; the result tells the caller whether the field was
      // set.
      if (!Number((*v)[i], 0, 1, c[i], key)) return false;
    }
    field = {c[0], c[1], c[2], c[3]};
    return true;
  }

  // Logs the keys nobody asked for: in authored data they are typos.
  void Unknown() const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!known.count(it.key())) Fail(it.key(), "unknown key; ignored");
    }
  }

  // Only a reference: the JSON object has to outlive the reader.
  const json& j;
  std::string where;

private:
  static std::string Text(float v) {
    // std::to_string writes six decimals, so 0.5 comes as "0.500000" and is cut to "0.5", and 30
    // goes through "30." to "30". The zeros of a whole number are kept because the point stops the
    // first loop.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  std::set<std::string> known;
};

ParticleEmitter EmitterFromJson(const json& j, const std::string& where) {
  ParticleEmitter e;
  if (!j.is_object()) {
    Debug::LogWarning("PARTICLE EFFECTS: " + where + ": not an object; an empty emitter instead");
    return e;
  }
  FieldReader r(j, where);
  r.String("name", e.name);
  r.Int("burstCount", 0, 4096, e.burstCount);
  r.Float("rate", 0, 20000, e.rate);
  r.Float("delay", 0, 60, e.delay);
  r.Range("lifetime", 0.001f, 30, e.lifetime);
  r.Range("speed", -100, 100, e.speed);
  r.Range("tangentSpeed", -100, 100, e.tangentSpeed);
  r.Float("direction", -360, 360, e.direction);
  r.Float("spread", 0, 360, e.spread);
  r.Range("radius", 0, 20, e.radius);
  r.Range("startSize", 0, 20, e.startSize);
  r.Range("startRotation", -360, 360, e.startRotation);
  r.Range("spin", -3600, 3600, e.spin);
  r.Float("sizeAtEnd", 0, 100, e.sizeAtEnd);
  // Has to run before startColorAlt is read: the copy is the default, and a startColorAlt in the
  // file then overwrites it. Without a valid startColor both keep their own defaults.
  if (r.ColorValue("startColor", e.startColor)) e.startColorAlt = e.startColor;
  r.ColorValue("startColorAlt", e.startColorAlt);
  r.ColorValue("endColor", e.endColor);
  r.Bool("tinted", e.tinted);
  r.Float("gravity", -100, 100, e.gravity);
  r.Float("attraction", -100, 100, e.attraction);
  r.Float("drag", 0, 100, e.drag);
  if (const json* v = r.Find("shape")) {
    // A value that is not a string becomes "", matches no shape and is reported like a misspelt
    // one.
    const std::string s = v->is_string() ? v->get<std::string>() : "";
    if (s == "softCircle") e.shape = ParticleShape::SoftCircle;
    else if (s == "square") e.shape = ParticleShape::Square;
    else if (s == "spark") e.shape = ParticleShape::Spark;
    else r.Fail("shape", "not one of softCircle, square, spark");
  }
  r.Bool("additive", e.additive);
  r.Float("stretch", 0, 2, e.stretch);
  r.Unknown();
  return e;
}

}  // namespace

ParticleEffect ParticleEffectFile::EffectFromJson(const json& j, const std::string& where) {
  ParticleEffect fx;
  if (!j.is_object()) {
    Debug::LogWarning("PARTICLE EFFECTS: " + where + ": not an object; an empty effect instead");
    return fx;
  }
  FieldReader r(j, where);
  r.String("name", fx.name);
  r.Float("duration", 0.01f, 60, fx.duration);
  r.Bool("looping", fx.looping);
  r.Bool("playOnAwake", fx.playOnAwake);
  r.Bool("worldSpace", fx.worldSpace);
  r.Int("maxParticles", 1, 4096, fx.maxParticles);
  r.Int("sortingOrder", -100000, 100000, fx.sortingOrder);
  const json* list = r.Find("emitters");
  if (!list || !list->is_array() || list->empty()) {
    r.Fail("emitters", "no emitters: the effect shows nothing");
  } else {
    // With 20 entries this logs once and the loop below builds the first 16.
    if (list->size() > maxEmitters) r.Fail("emitters", "more than " + std::to_string(maxEmitters) + "; the rest ignored");
    for (std::size_t i = 0; i < list->size() && i < maxEmitters; ++i) {
      fx.emitters.push_back(EmitterFromJson((*list)[i], where + ".emitters[" + std::to_string(i) + "]"));
    }
  }
  r.Unknown();
  return fx;
}

std::vector<ParticleEffect> ParticleEffectFile::Parse(const std::string& text, const std::string& source) {
  const auto fail = [&](const std::string& why) {
    Debug::LogError("PARTICLE EFFECTS: " + source + ": " + why + "; no effects loaded");
    return std::vector<ParticleEffect>{};
  };
  if (text.size() > maxFileBytes) return fail("larger than " + std::to_string(maxFileBytes) + " bytes");
  int deepest = 0;
  // Called by the parser as it goes, only to record the deepest level; returning true keeps every
  // value. A number inside an emitter's [min, max] is at depth 6, within the limit.
  const json::parser_callback_t depth = [&](int d, json::parse_event_t, json&) {
    deepest = std::max(deepest, d);
    return true;
  };
  const json root = json::parse(text, depth, /*allow_exceptions=*/false);
  // With exceptions off, bad syntax comes back as a discarded value, so this test comes before any
  // other use of root.
  if (root.is_discarded()) return fail("not JSON");
  if (deepest > maxDepth) return fail("nested deeper than " + std::to_string(maxDepth));
  if (!root.is_object() || !root.contains("effects") || !root["effects"].is_array()) {
    return fail("not an object with an \"effects\" array");
  }
  std::vector<ParticleEffect> out;
  const json& list = root["effects"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // An entry that is not an object still adds an empty effect, so positions in the result match
    // those in the file.
    out.push_back(EffectFromJson(list[i], source + ": effects[" + std::to_string(i) + "]"));
  }
  return out;
}

std::vector<ParticleEffect> ParticleEffectFile::Load(const std::string& path) {
  std::optional<std::string> text = Files::ReadText(path);
  if (!text) {
    Debug::LogError("PARTICLE EFFECTS: " + path + ": cannot be read; no effects loaded");
    return {};
  }
  return Parse(*text, path);
}

}  // namespace inward
