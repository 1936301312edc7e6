/*
 * Feeds JSON text to ParticleEffectFile and checks both the effects that come back and the
 * messages logged on the way. Most tests call Parse with inline text and a made-up file name that
 * must turn up in the messages; others go through Load with a path on disk. Faults fall into two
 * groups: a bad value costs just that value, which keeps its default, while text that cannot be
 * used as a whole gives an empty list. A LogCapture has to exist before the call whose messages it
 * is to hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/render/ParticleEffectFile.h"
#include "platform/render/RenderTestSupport.h"

namespace inward {
namespace {

// Gives each emitter value a plain number or text that can be told apart in the result, so a key
// wired to the wrong field shows. Ranges are written both ways, as [min, max] and as a single
// number.
TEST(ParticleEffectFileTest, ReadsEveryFieldOfAnEffect) {
  LogCapture log;
  const auto effects = ParticleEffectFile::Parse(R"({"effects": [{
      "name": "Blast", "duration": 2, "looping": true, "playOnAwake": true, "worldSpace": false,
      "maxParticles": 99, "sortingOrder": -3,
      "emitters": [{"name": "fire", "burstCount": 7, "rate": 12.5, "delay": 0.25, "lifetime": [0.5, 1],
                    "speed": -2, "tangentSpeed": [1, 2], "direction": 45, "spread": 30, "radius": [0.1, 0.2],
                    "startSize": 0.3, "startRotation": [0, 90], "spin": 180, "sizeAtEnd": 2,
                    "startColor": [1, 0.5, 0, 1], "endColor": [0, 0, 0, 0], "tinted": true,
                    "gravity": 3, "attraction": 4, "drag": 5, "shape": "spark", "additive": true, "stretch": 0.1}]}]})",
                                                 "inline");
  // The streamed message is evaluated only when the check fails, that is when an entry exists, so
  // front() is not called on an empty list.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  // ASSERT rather than EXPECT: the reference to effects[0] below would be invalid on an empty
  // list.
  ASSERT_EQ(effects.size(), 1u);
  const ParticleEffect& fx = effects[0];
  EXPECT_EQ(fx.name, "Blast");
  EXPECT_EQ(fx.duration, 2);
  EXPECT_TRUE(fx.looping && fx.playOnAwake && !fx.worldSpace);
  EXPECT_EQ(fx.maxParticles, 99);
  EXPECT_EQ(fx.sortingOrder, -3);
  ASSERT_EQ(fx.emitters.size(), 1u);
  const ParticleEmitter& e = fx.emitters[0];
  EXPECT_EQ(e.name, "fire");
  EXPECT_EQ(e.burstCount, 7);
  EXPECT_EQ(e.rate, 12.5f);
  EXPECT_EQ(e.delay, 0.25f);
  EXPECT_EQ(e.lifetime.min, 0.5f);
  EXPECT_EQ(e.lifetime.max, 1);
  EXPECT_EQ(e.speed.min, -2);
  EXPECT_EQ(e.speed.max, -2) << "one number is a range of one";
  EXPECT_EQ(e.tangentSpeed.max, 2);
  EXPECT_EQ(e.direction, 45);
  EXPECT_EQ(e.spread, 30);
  // 0.1 has no exact binary form, so the comparison must be with the float 0.1f; against the
  // double 0.1 it would fail. Values such as 12.5 and 0.25 are exact either way.
  EXPECT_EQ(e.radius.min, 0.1f);
  EXPECT_EQ(e.startSize.min, 0.3f);
  EXPECT_EQ(e.startRotation.max, 90);
  EXPECT_EQ(e.spin.min, 180);
  EXPECT_EQ(e.sizeAtEnd, 2);
  EXPECT_EQ(e.startColor, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(e.startColorAlt, e.startColor) << "the second birth colour defaults to the first";
  EXPECT_EQ(e.endColor, (Color{0, 0, 0, 0}));
  EXPECT_TRUE(e.tinted && e.additive);
  EXPECT_EQ(e.gravity, 3);
  EXPECT_EQ(e.attraction, 4);
  EXPECT_EQ(e.drag, 5);
  EXPECT_EQ(e.shape, ParticleShape::Spark);
  EXPECT_EQ(e.stretch, 0.1f);
}

TEST(ParticleEffectFileTest, AFaultyValueIsLoggedWithItsPlaceAndKeepsTheDefault) {
  struct Case {
    const char* emitter;  // the one emitter's JSON
    // The message from the key onwards. A leading colon means the emitter itself is at fault, so
    // there is no key to name.
    const char* logged;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*keptDefault)(const ParticleEmitter&);
  };
  const Case cases[] = {
      {R"({"burstCount": -1})", "burstCount: out of range 0..4096",
       [](const ParticleEmitter& e) { return e.burstCount == 0; }},
      {R"({"burstCount": 2.5})", "burstCount: not a whole number", [](const ParticleEmitter& e) { return e.burstCount == 0; }},
      {R"({"rate": "many"})", "rate: not a number", [](const ParticleEmitter& e) { return e.rate == 0; }},
      {R"({"lifetime": 0})", "lifetime: out of range 0.001..30", [](const ParticleEmitter& e) { return e.lifetime.min == 1; }},
      {R"({"speed": [3, 1]})", "speed: min above max", [](const ParticleEmitter& e) { return e.speed.min == 1 && e.speed.max == 1; }},
      {R"({"speed": [1, 2, 3]})", "speed: a range is one number or [min, max]", [](const ParticleEmitter& e) { return e.speed.max == 1; }},
      {R"({"spread": 400})", "spread: out of range 0..360", [](const ParticleEmitter& e) { return e.spread == 360; }},
      {R"({"startColor": [1, 0, 0]})", "startColor: a colour is [r, g, b, a]",
       [](const ParticleEmitter& e) { return e.startColor == Color::White(); }},
      {R"({"endColor": [2, 0, 0, 1]})", "endColor: out of range 0..1", [](const ParticleEmitter& e) { return e.endColor.a == 0; }},
      {R"({"shape": "star"})", "shape: not one of softCircle, square, spark",
       [](const ParticleEmitter& e) { return e.shape == ParticleShape::SoftCircle; }},
      {R"({"additive": 1})", "additive: not true or false", [](const ParticleEmitter& e) { return !e.additive; }},
      {R"({"burst": 5})", "burst: unknown key; ignored", [](const ParticleEmitter& e) { return e.burstCount == 0; }},
      {R"(7)", ": not an object", [](const ParticleEmitter& e) { return e.burstCount == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emitter);
    LogCapture log;
    // The effect around the emitter has no name or other keys, and the single message expected
    // below shows that leaving keys out is not logged.
    const auto effects =
        ParticleEffectFile::Parse(std::string(R"({"effects": [{"emitters": [)") + c.emitter + "]}]}", "fx.json");
    // Every message names the file, the effect, the emitter and the key.
    const std::string where = std::string("PARTICLE EFFECTS: fx.json: effects[0].emitters[0]") + (c.logged[0] == ':' ? "" : ".");
    // For {"rate": "many"} the full text is "PARTICLE EFFECTS: fx.json:
    // effects[0].emitters[0].rate: not a number"; for the bare 7 no dot is added and it ends
    // "emitters[0]: not an object".
    EXPECT_TRUE(log.Contains(where + c.logged))
        << (log.Entries().empty() ? "nothing logged" : log.Entries().front().message);
    // One fault must give one message, with no follow-up complaints.
    EXPECT_EQ(log.Entries().size(), 1u);
    ASSERT_EQ(effects.size(), 1u);
    // The emitter stays in the list even when its JSON is the number 7, so later emitters would
    // keep their index.
    ASSERT_EQ(effects[0].emitters.size(), 1u);
    EXPECT_TRUE(c.keptDefault(effects[0].emitters[0]));
  }
}

TEST(ParticleEffectFileTest, AnUnusableFileGivesNoEffectsAndSaysWhy) {
  struct Case {
    const char* what;
    // A std::string, not a literal pointer, because the oversized text is built at run time.
    std::string text;
    const char* logged;
  };
  // The last text is one byte over the limit and consists of spaces, which is not JSON either.
  // Expecting the size message therefore also fixes the order: size is checked before the text is
  // parsed.
  const Case cases[] = {
      {"not JSON", "{\"effects\": [", "not JSON"},
      {"not an object", "[1, 2]", "not an object with an \"effects\" array"},
      {"effects not a list", R"({"effects": {}})", "not an object with an \"effects\" array"},
      {"nested too deep", R"({"effects": [[[[[[[[[[1]]]]]]]]]]})", "nested deeper than 8"},
      {"too large", std::string(ParticleEffectFile::maxFileBytes + 1, ' '), "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_TRUE(ParticleEffectFile::Parse(c.text, "fx.json").empty());
    EXPECT_TRUE(log.Contains(std::string("PARTICLE EFFECTS: fx.json: ") + c.logged + "; no effects loaded"));
  }
  // The captures in the loop ended with their pass, so Load needs its own.
  LogCapture log;
  EXPECT_TRUE(ParticleEffectFile::Load("/nonexistent/fx.json").empty());
  EXPECT_TRUE(log.Contains("PARTICLE EFFECTS: /nonexistent/fx.json: cannot be read"));
}

// A has no "emitters" key and B has 20 emitters against a limit of 16. Neither is dropped, so the
// indices in the messages match the places in the result.
TEST(ParticleEffectFileTest, EffectsWithoutOrWithTooManyEmittersAreKeptAndLogged) {
  test::TempFolder dir("fx");
  std::string many = R"({"effects": [{"name": "A"}, {"name": "B", "emitters": [)";
  // The comma goes before each emitter but the first, which keeps the list valid JSON.
  for (int i = 0; i < 20; ++i) many += std::string(i ? "," : "") + R"({"burstCount": 1})";
  many += "]}]}";
  // The text goes through a real file so that Load is exercised on a readable path too.
  ASSERT_TRUE(Files::WriteAtomic(dir.path + "/fx.json", many));
  LogCapture log;
  const auto effects = ParticleEffectFile::Load(dir.path + "/fx.json");
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_TRUE(effects[0].emitters.empty());
  EXPECT_EQ(effects[1].emitters.size(), ParticleEffectFile::maxEmitters);
  EXPECT_TRUE(log.Contains("effects[0].emitters: no emitters: the effect shows nothing"));
  EXPECT_TRUE(log.Contains("effects[1].emitters: more than 16; the rest ignored"));
}

}  // namespace
}  // namespace inward
