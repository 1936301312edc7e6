// RaySoundHandler through a headless engine: spawning on creation, plays by name and set, the
// stored and live setters, tag clean-up, and the one handler kept across scene loads.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "toolkit/RaySoundHandler.h"
#include "toolkit/SoundTestSupport.h"

namespace inward {
namespace {

using soundtest::Clip;

RayMainSound Sound(const std::string& name, const std::string& clip, bool playOnAwake = false) {
  RayMainSound s;
  s.name = name;
  s.clip = Clip(clip);
  s.playOnAwake = playOnAwake;
  return s;
}

// Sets "fx" (pup_fx, alert, and one named after its clip "blip") and "music" (theme, on awake,
// through scenes, tagged "Music").
void HandlerScene(Scene& scene) {
  // The sets are filled only after AddComponent returns, so the handler must read them later than
  // that call for the sounds to spawn.
  auto* handler = scene.CreateObject("Sounds")->AddComponent<RaySoundHandler>();
  RaySoundList fx{"fx", {Sound("pup_fx", "token"), Sound("alert", "alert"), Sound("", "blip")}};
  RayMainSound theme = Sound("theme", "theme", true);
  theme.playThroughScenes = true;
  theme.loop = true;
  theme.tag = "Music";
  handler->sets = {fx, RaySoundList{"music", {theme}}};
}

// Asks the engine and not one scene for sources, because theme ends up in the persistent scene.
// The first match wins, and null means that no source has the name.
AudioSource* SourceNamed(Engine& engine, std::string_view name) {
  for (AudioSource* s : engine.FindObjectsOfType<AudioSource>()) {
    if (s->gameObject->name == name) return s;
  }
  return nullptr;
}

TEST(RaySoundHandlerTest, CreationNamesListsAndSpawnsEverySoundAndPlaysOnlyThoseOnAwake) {
  Engine engine;
  engine.scenes.RegisterScene(1, "game", [](Scene& s) {
    s.CreateObject("alert")->AddComponent<AudioSource>()->playOnAwake = false;  // a source of that name is there first
    HandlerScene(s);
  });
  engine.scenes.LoadSceneNow(1);
  auto* handler = engine.FindObjectOfType<RaySoundHandler>();
  ASSERT_TRUE(handler);
  ASSERT_EQ(handler->allSounds.size(), 4u);
  EXPECT_EQ(handler->allSounds[2]->name, "blip") << "an unnamed sound takes its clip's name";
  for (const char* name : {"pup_fx", "blip", "theme"}) {
    SCOPED_TRACE(name);
    AudioSource* s = SourceNamed(engine, name);
    ASSERT_TRUE(s);
    // Of these three only pup_fx has a clip with another name. Wrapping the literal in std::string
    // makes == compare text and not pointers.
    EXPECT_EQ(s->clip->name, name == std::string("pup_fx") ? "token" : name);
  }
  EXPECT_FALSE(handler->sets[0].sounds[1].source) << "alert found a source of its name and made none";
  EXPECT_FALSE(handler->sets[0].sounds[0].source->IsPlaying());
  AudioSource* theme = handler->sets[1].sounds[0].source.Get();
  EXPECT_TRUE(theme->IsPlaying() && theme->loop);
  EXPECT_EQ(theme->gameObject->tag, "Music");
  EXPECT_EQ(theme->gameObject->GetScene(), &engine.PersistentScene());
  EXPECT_EQ(Audio::Current().PlayingCount(), 1u);
}

TEST(RaySoundHandlerTest, PlayByNameRestartsTheOneSourceAndRandomPlayDrawsFromTheSet) {
  EngineOptions o;
  // Two steps make 0.1 s, well inside the 0.25 s clip (2000 samples at 8000 Hz), so the source is
  // still playing when its time is read.
  o.headlessFrameDelta = 0.05;
  o.seed = 99;
  Engine engine(o);
  engine.scenes.RegisterScene(1, "game", HandlerScene);
  engine.scenes.LoadSceneNow(1);
  auto* handler = engine.FindObjectOfType<RaySoundHandler>();
  // Counted before the first PlaySound, so a source made by playing would show up as an extra root
  // object.
  const size_t objects = engine.ActiveScene().Roots().size();
  handler->PlaySound("pup_fx");
  AudioSource* fx = handler->sets[0].sounds[0].source.Get();
  engine.Step();
  engine.Step();
  EXPECT_GT(fx->PlaybackTime(), 0.f);
  handler->SetVolume("pup_fx", 0.75f);
  EXPECT_EQ(fx->volume, 1.f) << "a stored value waits for the next play";
  handler->PlaySound("pup_fx");
  EXPECT_EQ(fx->PlaybackTime(), 0.f) << "restarted from the top";
  EXPECT_EQ(fx->volume, 0.75f);
  EXPECT_EQ(engine.ActiveScene().Roots().size(), objects) << "no second source";
  handler->PlaySound("nothing by this name");

  std::map<std::string, int> picks;
  for (int i = 0; i < 300; ++i) {
    // Each round silences the set first; otherwise earlier picks would still be playing and be
    // counted again. An even draw gives each of the three sounds about 100 of 300 with a standard
    // deviation near 8, so a margin of 30 is wide.
    handler->StopSoundGroup("fx");
    handler->RandomPlay("fx");
    for (RayMainSound& s : handler->sets[0].sounds) {
      if (s.source && s.source->IsPlaying()) ++picks[s.name];
    }
  }
  ASSERT_EQ(picks.size(), 3u);
  for (const auto& [name, count] : picks) EXPECT_NEAR(count, 100, 30) << name;
}

TEST(RaySoundHandlerTest, GroupSettersReachTheLiveSourcesAndTagSettersFilterByTag) {
  Engine engine;
  engine.scenes.RegisterScene(1, "game", HandlerScene);
  engine.scenes.LoadSceneNow(1);
  auto* handler = engine.FindObjectOfType<RaySoundHandler>();
  AudioSource* token = handler->sets[0].sounds[0].source.Get();
  AudioSource* theme = handler->sets[1].sounds[0].source.Get();

  // Group setters write to the sources at once, whereas ConfigureVolumeSet below changes only the
  // value held in the set, so theme stays at 1 after 0.2 is stored.
  handler->SetVolumeOfGroup("fx", 0.5f);
  handler->SetPitchOfGroup("fx", 1.5f);
  handler->SetLoopGroup("fx", true);
  EXPECT_EQ(token->volume, 0.5f);
  EXPECT_EQ(token->pitch, 1.5f);
  EXPECT_TRUE(token->loop);
  EXPECT_EQ(theme->volume, 1.f) << "other sets untouched";
  handler->ConfigureVolumeSet("music", 0.2f);
  EXPECT_EQ(handler->sets[1].sounds[0].volume, 0.2f);
  EXPECT_EQ(theme->volume, 1.f) << "stored only";

  handler->SetVolumeOfTag("theme", 0.3f, "Untagged");
  EXPECT_EQ(theme->volume, 1.f);
  handler->SetVolumeOfTag("theme", 0.3f, "Music");
  EXPECT_EQ(theme->volume, 0.3f);
  // SetVolumeAll stores the value even when the tags differ, but reaches the source only when the
  // handler's tag matches the sound's: 0.4 is stored while the source stays at 0.3, and 0.6 gets
  // through once both are "Music".
  handler->SetVolumeAll("theme", 0.4f);  // the handler's own tag is "Untagged"
  EXPECT_EQ(handler->sets[1].sounds[0].volume, 0.4f);
  EXPECT_EQ(theme->volume, 0.3f);
  handler->gameObject->tag = "Music";
  handler->SetVolumeAll("theme", 0.6f);
  EXPECT_EQ(theme->volume, 0.6f);

  handler->StopSound("theme");
  EXPECT_FALSE(theme->IsPlaying());
}

TEST(RaySoundHandlerTest, CleanSoundsOfTagDestroysAllOnlyPastTheLimit) {
  struct Case {
    int tagged, maxAmmount;
    size_t left;
  };
  // Passing the limit clears the whole tag, not just the surplus: 4 against 3 leaves none, while 3
  // against 3 leaves all three because the comparison is strict. A limit of 0 still clears a
  // single object.
  for (const Case& c : {Case{4, 3, 0}, Case{3, 3, 3}, Case{1, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.tagged) + " tagged, limit " + std::to_string(c.maxAmmount));
    Engine engine;
    auto* handler = engine.ActiveScene().CreateObject("Sounds")->AddComponent<RaySoundHandler>();
    for (int i = 0; i < c.tagged; ++i) engine.ActiveScene().CreateObject("shot")->tag = "Shot";
    engine.ActiveScene().CreateObject("other");
    handler->CleanSoundsOfTag(c.maxAmmount, "Shot");
    // The step lets a destruction that is put off to the end of the frame happen before the count.
    engine.Step();
    EXPECT_EQ(engine.ActiveScene().FindObjectsWithTag("Shot").size(), c.left);
    EXPECT_TRUE(engine.ActiveScene().FindObjectByName("other"));
  }
}

TEST(RaySoundHandlerTest, OneHandlerIsKeptAcrossLoadsAndRespawnsTheSoundsTheOldSceneTookAlong) {
  Engine engine;
  // Both scenes are built by HandlerScene, so each later load brings a second handler with the
  // same sounds, and the kept one has to outlast it.
  for (int index : {1, 2}) engine.scenes.RegisterScene(index, "scene", HandlerScene);
  engine.scenes.LoadSceneNow(1);
  auto* kept = engine.FindObjectOfType<RaySoundHandler>();
  EXPECT_EQ(kept->gameObject->GetScene(), &engine.PersistentScene());
  AudioSource* theme = kept->sets[1].sounds[0].source.Get();
  for (int index : {2, 1}) {
    SCOPED_TRACE("load of scene " + std::to_string(index));
    // The list is not emptied between loads: it grows from 4 to 8 and then 12 entries while the
    // sets still hold four sounds.
    const size_t listed = kept->allSounds.size();
    engine.scenes.LoadSceneNow(index);
    engine.Step();
    engine.Step();
    auto handlers = engine.FindObjectsOfType<RaySoundHandler>();
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0], kept);
    EXPECT_EQ(kept->allSounds.size(), listed + 4) << "every load lists the sounds once more";
    // Read again on each load, because the previous source went with its scene and a pointer held
    // from before would dangle. One pointer to theme serves the whole test, since its object stays
    // in the persistent scene.
    AudioSource* fx = kept->sets[0].sounds[0].source.Get();
    ASSERT_TRUE(fx) << "the old scene's source went with it and a new one was made";
    EXPECT_EQ(fx->gameObject->GetScene(), &engine.ActiveScene());
    EXPECT_EQ(kept->sets[1].sounds[0].source.Get(), theme) << "a sound kept through scenes keeps its source";
    EXPECT_TRUE(theme->IsPlaying());
    int themes = 0;
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>()) themes += s->gameObject->name == "theme";
    EXPECT_EQ(themes, 1);
    kept->PlaySound("pup_fx");
    EXPECT_TRUE(fx->IsPlaying());
  }
}

}  // namespace
}  // namespace inward
