/*
 * Reads the settings of balls, ball walls, launcher and automatic shooting from a JSON file. Load
 * starts from a ShootingContent holding its defaults and overwrites one value at a time, each only
 * after Reader has checked its type and range. A bad or missing value is therefore logged and
 * costs only itself, while a file that cannot be opened or parsed returns the defaults as a whole.
 * Callers get a usable object in every case and no error to handle.
 */
#include "shooting/ShootingContent.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"

namespace inward {
namespace {

using nlohmann::json;

// Reads values of one file, logging each one it cannot take.
struct Reader {
  // Used only to name the file in log messages; the reading itself is done by Load.
  std::string path;

  void Bad(const std::string& where, const std::string& why) const {
    Debug::LogWarning("SHOOTING CONTENT: " + path + ": " + where + ": " + why + "; THE DEFAULT STAYS");
  }
  // Returns a pointer into the parsed document, valid only while that document lives, or null
  // after logging. The key is tested first because operator[] on a const json object must not be
  // given a missing key.
  const json* Find(const json& o, const char* key, const std::string& where) const {
    if (!o.is_object() || !o.contains(key)) {
      Bad(where + "." + key, "missing");
      return nullptr;
    }
    return &o[key];
  }
  void Float(const json& o, const char* key, const std::string& where, float& out, float lo, float hi) const {
    const json* v = Find(o, key, where);
    if (!v) return;
    // The check is made on the double, before narrowing to float, and `out` is written only after
    // it passes. For ballSpeed, with bounds 0 and 100, 100 is taken and 100.5 leaves the default.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo || v->get<double>() > hi) {
      Bad(where + "." + key, "not a number in range");
      return;
    }
    out = v->get<float>();
  }
  void Int(const json& o, const char* key, const std::string& where, int& out, int lo, int hi) const {
    const json* v = Find(o, key, where);
    if (!v) return;
    // A value written as 5.0 is refused, since the parser stores it as a floating-point number.
    // Comparing as long long refuses 3000000000 instead of letting it wrap in an int.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
      Bad(where + "." + key, "not a whole number in range");
      return;
    }
    out = v->get<int>();
  }
  void Bool(const json& o, const char* key, const std::string& where, bool& out) const {
    const json* v = Find(o, key, where);
    if (!v) return;
    if (!v->is_boolean()) {
      Bad(where + "." + key, "not true or false");
      return;
    }
    out = v->get<bool>();
  }
  // Demands exactly n finite numbers and logs nothing, so each caller words its own message.
  // Values are gathered in `got` first, so a failure halfway leaves `out` unchanged.
  bool Numbers(const json& v, std::size_t n, std::vector<float>& out) const {
    if (!v.is_array() || v.size() != n) return false;
    std::vector<float> got;
    for (const json& e : v) {
      if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
      got.push_back(e.get<float>());
    }
    out = got;
    return true;
  }
  void Vec2(const json& o, const char* key, const std::string& where, Vector2& out) const {
    const json* v = Find(o, key, where);
    std::vector<float> f;
    if (!v) return;
    if (!Numbers(*v, 2, f)) return Bad(where + "." + key, "not [x, y]");
    out = {f[0], f[1]};
  }
  void Vec3(const json& o, const char* key, const std::string& where, Vector3& out) const {
    const json* v = Find(o, key, where);
    std::vector<float> f;
    if (!v) return;
    if (!Numbers(*v, 3, f)) return Bad(where + "." + key, "not [x, y, z]");
    out = {f[0], f[1], f[2]};
  }
  // Components are shares of 1, not bytes: [1, 0.5, 0, 1] passes and [255, 128, 0, 255] is
  // refused. `out` changes only on success.
  bool ColorOf(const json& v, Color& out) const {
    std::vector<float> f;
    if (!Numbers(v, 4, f)) return false;
    for (float x : f) {
      if (x < 0 || x > 1) return false;
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  void Col(const json& o, const char* key, const std::string& where, Color& out) const {
    const json* v = Find(o, key, where);
    // When the key is missing, Find has already logged it, so the null test also avoids a second
    // message.
    if (v && !ColorOf(*v, out)) Bad(where + "." + key, "not [r, g, b, a] in 0..1");
  }
};

}  // namespace

ShootingContent ShootingContent::LoadShipped() { return Load(AssetsFolder() + "/shooting/shooting.json"); }

ShootingContent ShootingContent::Load(const std::string& path) {
  ShootingContent c;
  Reader r{path};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("SHOOTING CONTENT: " + path + " CANNOT BE READ; THE SHIPPED DEFAULTS PLAY");
    return c;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<json> parsed = ParseBoundedJson(text.str(), 1u << 20, 16, &error);
  // A valid document whose top level is, say, an array is refused as well; the message then says
  // "not an object", because `error` describes parse failures only.
  if (!parsed || !parsed->is_object()) {
    Debug::LogWarning("SHOOTING CONTENT: " + path + " IS REFUSED (" + (parsed ? "not an object" : error) +
                      "); THE SHIPPED DEFAULTS PLAY");
    return c;
  }
  // The pointers returned by Find below all lead into `parsed`, which must stay alive and
  // unchanged until the last value is read.
  const json& j = *parsed;
  // A missing section is logged once and skipped whole, instead of once for each of its keys.
  if (const json* b = r.Find(j, "balls", "file")) {
    r.Int(*b, "pool", "balls", c.pool, 1, 2000);
    r.Float(*b, "radial", "balls", c.radial, 0.001f, 1);
    r.Vec3(*b, "spawnPosition", "balls", c.spawnPosition);
    r.Int(*b, "waitFrame", "balls", c.waitFrame, 0, 100);
    r.Float(*b, "ballSpeed", "balls", c.ballSpeed, 0, 100);
    r.Float(*b, "speedPlus", "balls", c.speedPlus, 0, 10);
    r.Float(*b, "randomColorsLow", "balls", c.randomColorsLow, 0, 4);
    r.Float(*b, "randomColorsHigh", "balls", c.randomColorsHigh, 0, 4);
    r.Float(*b, "ballSpriteSize", "balls", c.ballSpriteSize, 0.01f, 10);
    r.Int(*b, "ballOrder", "balls", c.ballOrder, -100, 100);
  }
  if (const json* w = r.Find(j, "ballWalls", "file")) r.Float(*w, "thickness", "ballWalls", c.ballWallThickness, 0.01f, 10);
  if (const json* l = r.Find(j, "launcher", "file")) {
    if (const json* s = r.Find(*l, "speedFor5", "launcher")) {
      std::vector<float> f;
      // All eight intervals are taken or none, one for each ball-count class of the launcher. If
      // Numbers fails, `f` is empty, the loop does nothing and `ok` stays false.
      bool ok = r.Numbers(*s, 8, f);
      for (float x : f) ok = ok && x > 0 && x <= 10;
      if (ok) c.speedFor5 = f;
      else r.Bad("launcher.speedFor5", "not eight positive intervals");
    }
    r.Float(*l, "disabledTransparency", "launcher", c.disabledTransparency, 0, 1);
    r.Bool(*l, "fixBug", "launcher", c.fixBug);
    r.Float(*l, "bodyRadius", "launcher", c.bodyRadius, 0.01f, 2);
    r.Col(*l, "bodyColor", "launcher", c.bodyColor);
    r.Float(*l, "arrowOffset", "launcher", c.arrowOffset, 0, 5);
    r.Vec2(*l, "arrowSize", "launcher", c.arrowSize);
    r.Float(*l, "centreRadius", "launcher", c.centreRadius, 0.01f, 1);
    if (const json* t = r.Find(*l, "timer", "launcher")) {
      const json* sprites = r.Find(*t, "sprites", "launcher.timer");
      if (sprites && sprites->is_array() && sprites->size() == 5) {
        std::vector<std::string> got;
        for (const json& e : *sprites) {
          // Unusable names are left out, so the count tells whether all were good: one empty
          // string among five leaves 4, and the whole list is refused to keep names matched to
          // their stages.
          if (e.is_string() && !e.get<std::string>().empty()) got.push_back(e.get<std::string>());
        }
        if (got.size() == 5) c.timerSprites = got;
        else r.Bad("launcher.timer.sprites", "not five picture names");
      } else if (sprites) {
        r.Bad("launcher.timer.sprites", "not five picture names");
      }
      const json* colors = r.Find(*t, "colors", "launcher.timer");
      if (colors && colors->is_array() && colors->size() == 5) {
        std::vector<Color> got(5);
        bool ok = true;
        // The colours go into a temporary list, so a bad third entry cannot leave the first two
        // mixed with default colours. After the first failure, `ok` stops further reading.
        for (std::size_t i = 0; i < 5; ++i) ok = ok && r.ColorOf((*colors)[i], got[i]);
        if (ok) c.timerColors = got;
        else r.Bad("launcher.timer.colors", "not five colours");
      } else if (colors) {
        r.Bad("launcher.timer.colors", "not five colours");
      }
      r.Float(*t, "size", "launcher.timer", c.timerSize, 0.01f, 5);
    }
  }
  // Sizes and offsets given as pairs are checked only for being two finite numbers; the single
  // numbers also have a range.
  if (const json* a = r.Find(j, "auto", "file")) {
    r.Vec2(*a, "labelOffset", "auto", c.autoLabelOffset);
    r.Float(*a, "labelSize", "auto", c.autoLabelSize, 0.01f, 2);
    r.Float(*a, "ringSize", "auto", c.autoRingSize, 0.01f, 5);
    r.Col(*a, "ringColor", "auto", c.autoRingColor);
    r.Vec2(*a, "sliderSize", "auto", c.sliderSize);
    r.Vec2(*a, "sliderOffset", "auto", c.sliderOffset);
    r.Col(*a, "sliderColor", "auto", c.sliderColor);
    r.Vec2(*a, "buttonSize", "auto", c.autoButtonSize);
    r.Vec2(*a, "buttonOffset", "auto", c.autoButtonOffset);
  }
  return c;
}

}  // namespace inward
