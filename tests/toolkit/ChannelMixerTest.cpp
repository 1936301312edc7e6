// ChannelController and ChannelMixer through a headless engine: source rotation, the copy of the
// first source's settings, seeded random volume and pitch, output groups, and the mixer kept
// across scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "toolkit/ChannelController.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/SoundTestSupport.h"

namespace inward {
namespace {

using soundtest::Clip;
using soundtest::ClipsOf;
using soundtest::Group;

// Raw pointers in rotation order, the object's own source first.
std::vector<AudioSource*> Sources(const ChannelController& c) {
  std::vector<AudioSource*> out;
  for (const auto& s : c.allSources) out.push_back(s.Get());
  return out;
}

// A channel on its own object, with sounds a, b, c, d.
ChannelController* FourSoundChannel(Engine& engine, int extraSamples) {
  GameObject* o = engine.ActiveScene().CreateObject("channel");
  // Keeps the source silent at creation, so the playing counts in the tests come from PlaySound
  // alone.
  o->AddComponent<AudioSource>()->playOnAwake = false;
  auto* channel = o->AddComponent<ChannelController>();
  channel->extraSamples = extraSamples;
  // A new channel already holds one entry; without this, sound 0 would not be "a". The channel is
  // returned before Ready, so a test can still change its settings.
  channel->sounds.clear();
  for (const char* n : {"a", "b", "c", "d"}) {
    ChannelAudioData d;
    d.name = n;
    d.clip = Clip(n);
    channel->sounds.push_back(d);
  }
  return channel;
}

TEST(ChannelControllerTest, PlaysRotateThroughTheSourcesAndWrapToTheFirst) {
  struct Case {
    int extraSamples;
    std::vector<int> plays;
    const char* clipsAfter;  // what each source holds after the plays
    int multiAfter;
  };
  // In the first row, plays 0, 1 and 2 put a, b and c on the three sources and leave multi at 3.
  // The fourth play finds it past the end, returns to source 0 with d and leaves multi at 1, hence
  // "d b c". With no extra samples each play lands on the only source. A dash marks a source that
  // has had no clip yet.
  const Case cases[] = {
      {2, {0, 1, 2, 3}, "d b c", 1},  // three sources, four plays: the fourth reuses the first
      {2, {0, 1, 2}, "a b c", 3},     // multi stays past the end until the next play wraps it
      {0, {0, 1, 2}, "c", 1},
      {3, {3, 3}, "d d - -", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("extraSamples " + std::to_string(c.extraSamples) + ", " + c.clipsAfter);
    // A new engine for each row, because the playing count covers the whole engine and not one
    // channel.
    Engine engine;
    ChannelController* channel = FourSoundChannel(engine, c.extraSamples);
    channel->Ready(Group("Fx"));
    ASSERT_EQ(channel->allSources.size(), static_cast<size_t>(c.extraSamples + 1));
    EXPECT_EQ(channel->allSources[0].Get(), channel->GetComponent<AudioSource>()) << "the object's own source comes first";
    for (int sound : c.plays) {
      channel->PlaySound(sound);
      // multi is one past the source just used, so it is at least 1 after a play.
      EXPECT_TRUE(channel->allSources[static_cast<size_t>(channel->multi - 1)]->IsPlaying());
    }
    EXPECT_EQ(ClipsOf(Sources(*channel)), c.clipsAfter);
    EXPECT_EQ(channel->multi, c.multiAfter);
    // The smaller of plays and sources: once the rotation wraps, a play replaces an earlier one
    // instead of adding to the count.
    EXPECT_EQ(Audio::Current().PlayingCount(), std::min(c.plays.size(), channel->allSources.size()))
        << "quick plays overlap on separate sources";
  }
}

TEST(ChannelControllerTest, ExtraSourcesCopyEverySettingOfTheFirst) {
  Engine engine;
  GameObject* o = engine.ActiveScene().CreateObject("channel");
  auto* first = o->AddComponent<AudioSource>();
  first->clip = Clip("own");
  // Every setting has to be in place before Ready, which creates the extra sources and copies the
  // first one onto them. A new AudioSource setting that should be copied needs a value here and a
  // check below.
  first->mute = true;
  first->bypassEffects = first->bypassListenerEffects = first->bypassReverbZones = true;
  first->playOnAwake = false;
  first->loop = true;
  first->priority = 7;
  first->volume = 0.25f;
  first->pitch = 1.5f;
  first->panStereo = -0.5f;
  first->spatialBlend = 0.75f;
  first->reverbZoneMix = 0.5f;
  first->dopplerLevel = 2;
  first->spread = 90;
  first->rolloffMode = AudioRolloffMode::Custom;
  first->minDistance = 3;
  first->maxDistance = 40;
  first->customRolloffCurve = {{0, 1}, {40, 0}};
  first->spatialBlendCurve = {{0, 0.5f}};
  first->spreadCurve = {{1, 2}};
  first->reverbZoneMixCurve = {{2, 3}};
  first->spatialize = first->spatializePostEffects = true;
  auto* channel = o->AddComponent<ChannelController>();
  channel->extraSamples = 2;
  channel->Ready(Group("Fx"));
  ASSERT_EQ(channel->allSources.size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE("source " + std::to_string(i));
    const AudioSource& s = *channel->allSources[i];
    EXPECT_NE(&s, first);
    EXPECT_EQ(s.clip, first->clip);
    EXPECT_TRUE(s.mute && s.bypassEffects && s.bypassListenerEffects && s.bypassReverbZones && s.loop);
    EXPECT_TRUE(s.spatialize && s.spatializePostEffects);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_EQ(s.priority, 7);
    // Both arrays list the settings in the same order, and the index in the message names the one
    // that differs. Exact comparison is right because the values are copied, not computed.
    const float got[] = {s.volume, s.pitch, s.panStereo, s.spatialBlend, s.reverbZoneMix, s.dopplerLevel, s.spread, s.minDistance, s.maxDistance};
    const float want[] = {0.25f, 1.5f, -0.5f, 0.75f, 0.5f, 2, 90, 3, 40};
    for (size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(got[k], want[k]) << "float setting " << k;
    EXPECT_EQ(s.rolloffMode, AudioRolloffMode::Custom);
    EXPECT_EQ(s.customRolloffCurve, first->customRolloffCurve);
    EXPECT_EQ(s.spatialBlendCurve, first->spatialBlendCurve);
    EXPECT_EQ(s.spreadCurve, first->spreadCurve);
    EXPECT_EQ(s.reverbZoneMixCurve, first->reverbZoneMixCurve);
    EXPECT_FALSE(s.IsPlaying()) << "a copied clip does not start by itself";
  }
}

TEST(ChannelControllerTest, SourcesGoToTheChannelsGroupElseTheDefaultAndChangingMixerMovesThemAll) {
  Engine engine;
  AudioMixerGroup* fx = Group("Fx");
  AudioMixerGroup* own = Group("Own");
  AudioMixerGroup* counting = Group("Counting");
  struct Case {
    AudioMixerGroup* outputMixer;
    AudioMixerGroup* expected;
  };
  // A channel without a group of its own takes the one passed to Ready; a group of its own wins
  // over that.
  for (const Case& c : {Case{nullptr, fx}, Case{own, own}}) {
    SCOPED_TRACE(c.expected->name);
    ChannelController* channel = FourSoundChannel(engine, 2);
    channel->outputMixer = c.outputMixer;
    channel->Ready(fx);
    for (AudioSource* s : Sources(*channel)) EXPECT_EQ(s->outputAudioMixerGroup, c.expected);
    channel->PlaySound(0);
    channel->PlaySound(1);
    // Called while two sources are playing, and it must reach the idle third one as well.
    channel->ChangingMixer(counting);
    for (AudioSource* s : Sources(*channel)) EXPECT_EQ(s->outputAudioMixerGroup, counting);
    // Repeats the preparation on a channel that already has its sources.
    channel->Ready(fx);
    EXPECT_EQ(channel->allSources.size(), 3u) << "readying again adds no sources";
    // Counts the components on the object itself, which would also show a source that was added
    // without being listed in allSources.
    EXPECT_EQ(channel->GetComponent<AudioSource>()->gameObject->GetComponents<AudioSource>().size(), 3u);
    channel->Quiet();
    for (AudioSource* s : Sources(*channel)) EXPECT_FALSE(s->IsPlaying());
  }
  // Both channels share this engine, so the count covers the first as well as the second.
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u);
}

TEST(ChannelControllerTest, UnpreparedChannelOrAnUnknownSoundPlaysNothing) {
  Engine engine;
  ChannelController* channel = FourSoundChannel(engine, 1);
  LogCapture log;
  // The channel has no sources before Ready, so the call must return without touching any.
  channel->PlaySound(0);  // not readied
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u);
  channel->Ready(Group("Fx"));
  // The valid indexes are 0 to 3, so these are the first one past each end. multi staying at 0
  // shows that a refused sound does not use up a source.
  for (int bad : {4, -1}) {
    channel->PlaySound(bad);
    EXPECT_EQ(channel->multi, 0);
  }
  // The second "channel" is the name of the object. The count is 2, not 3: the play before Ready
  // does not log this message.
  EXPECT_EQ(log.Count("CHANNEL channel HAS NO SOUND"), 2);
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u);
}

// Volumes and pitches of `plays` plays of sound 0, as set on the sources.
std::vector<std::pair<float, float>> Draws(ChannelController& channel, int plays) {
  std::vector<std::pair<float, float>> out;
  for (int i = 0; i < plays; ++i) {
    // Works out which source the coming play will use, with the same wrap rule as the channel. It
    // has to happen before PlaySound, which moves multi on, and the values are read straight after
    // it, because a later play overwrites them.
    const size_t next = channel.multi >= static_cast<int>(channel.allSources.size()) ? 0 : static_cast<size_t>(channel.multi);
    channel.PlaySound(0);
    out.emplace_back(channel.allSources[next]->volume, channel.allSources[next]->pitch);
  }
  return out;
}

TEST(ChannelControllerTest, RandomVolumeAndPitchFollowTheFrequencyAndTheOverrideAndReplayUnderASeed) {
  struct Case {
    const char* what;
    ChannelAudioRandom entry;
    ChannelAudioRandom all;
    float storedShare;        // share of plays that keep the stored volume 0.3 and pitch 1.2
    Vector2 volume, pitch;    // the ranges every play falls in
  };
  // Each setting is given as activated, frequency and range. At 0.75, three plays in four draw a
  // new value and one keeps the stored one.
  ChannelAudioRandom quarterKeeps;
  quarterKeeps.volume = {true, 0.75f, {0.5f, 1}};
  quarterKeeps.pitch = {true, 0.75f, {0.8f, 0.9f}};
  ChannelAudioRandom override;
  // Takes precedence over the entry's own setting. With frequency 0 it would never draw if the
  // frequency counted, so a stored share of 0 shows that it does not.
  override.volume = {true, 0.f, {0.1f, 0.2f}};  // its frequency is never consulted
  override.pitch = {true, 0.f, {2, 2.5f}};
  ChannelAudioRandom never;
  never.volume = {true, 0.f, {0.5f, 1}};
  ChannelAudioRandom off;
  off.volume = {false, 1.f, {0.5f, 1}};
  // The range of a row spans both outcomes: in the first, volume 0.3 to 1 takes in the stored 0.3
  // and the drawn 0.5 to 1.
  const Case cases[] = {
      {"frequency 0.75 keeps the stored values a quarter of the time", quarterKeeps, {}, 0.25f, {0.3f, 1}, {0.8f, 1.2f}},
      {"the channel override applies to every play", quarterKeeps, override, 0.f, {0.1f, 0.2f}, {2, 2.5f}},
      {"frequency 0 never draws", never, {}, 1.f, {0.3f, 0.3f}, {1.2f, 1.2f}},
      {"not activated never draws", off, {}, 1.f, {0.3f, 0.3f}, {1.2f, 1.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<float, float>> runs[2];
    for (auto& run : runs) {
      EngineOptions o;
      // Each run gets a new engine with this seed, so the random sequence starts over and the two
      // lists must match value for value.
      o.seed = 4242;
      Engine engine(o);
      ChannelController* channel = FourSoundChannel(engine, 2);
      channel->sounds[0].volume = 0.3f;
      channel->sounds[0].pitch = 1.2f;
      channel->sounds[0].random = c.entry;
      channel->randomAllOverwrite = c.all;
      channel->Ready(Group("Fx"));
      run = Draws(*channel, 4000);
    }
    EXPECT_EQ(runs[0], runs[1]) << "the same seed plays the same volumes and pitches";
    int storedVolume = 0, storedPitch = 0;
    for (auto [volume, pitch] : runs[0]) {
      EXPECT_TRUE(volume >= c.volume.x && volume <= c.volume.y) << volume;
      EXPECT_TRUE(pitch >= c.pitch.x && pitch <= c.pitch.y) << pitch;
      // Adds 1 when the comparison holds. No drawn range contains 0.3 or, for the pitch, 1.2, so
      // equality identifies a play that kept the stored value.
      storedVolume += volume == 0.3f;
      storedPitch += pitch == 1.2f;
    }
    // With 4000 plays and a share of 0.25 the standard deviation is about 0.007, so 0.03 leaves
    // over four of them. A much smaller number of plays would need a wider tolerance.
    EXPECT_NEAR(storedVolume / 4000.0, c.storedShare, 0.03);
    EXPECT_NEAR(storedPitch / 4000.0, c.storedShare, 0.03);
  }
}

// ------------------------------------------------------------------ the mixer

struct Woke : Component {
  // Counts the wake-ups, so a root that was skipped (0) and one woken twice (2) can both be told
  // from the right result of 1.
  int awoken = 0;
  void Awake() override { ++awoken; }
};

// A scene with the mixer root "Mixer" (one channel, sound 0 "m") followed by a root "After".
void MixerScene(Scene& scene, bool dontDestroy, AudioMixerGroup* group) {
  GameObject* root = scene.CreateObject("Mixer");
  auto* mixer = root->AddComponent<ChannelMixer>();
  mixer->dontDestroy = dontDestroy;
  mixer->defaultMixer = group;
  GameObject* ch = scene.CreateObject("Channel 0", root);
  ch->AddComponent<AudioSource>()->playOnAwake = false;
  auto* channel = ch->AddComponent<ChannelController>();
  // Uses the entry a new channel already has, so nothing is pushed.
  channel->sounds[0].clip = Clip("m");
  mixer->channels.push_back(channel);
  // Must be created after the mixer root: it is the neighbour that would be missed if moving the
  // mixer out upset the walk over the scene's roots.
  scene.CreateObject("After")->AddComponent<Woke>();
}

TEST(ChannelMixerTest, ReadiesEveryChannelOrLogsAMissingDefaultMixer) {
  for (bool withGroup : {true, false}) {
    SCOPED_TRACE(withGroup ? "with a default mixer" : "without");
    Engine engine;
    AudioMixerGroup* fx = Group("Fx");
    // The builder runs during LoadSceneNow, not here. It captures by reference, so the locals it
    // uses have to live until the load.
    engine.scenes.RegisterScene(1, "game", [&](Scene& s) { MixerScene(s, false, withGroup ? fx : nullptr); });
    LogCapture log;
    engine.scenes.LoadSceneNow(1);
    auto* mixer = engine.FindObjectOfType<ChannelMixer>();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(log.Count("Default Mixer Cannot Be Empty"), withGroup ? 0 : 1);
    ChannelController* channel = mixer->Channel(0);
    ASSERT_TRUE(channel);
    // Without a default group the channels are not readied at all: no sources exist, and the play
    // below stays silent.
    EXPECT_EQ(channel->allSources.size(), withGroup ? 1u : 0u);
    channel->PlaySound(0);
    EXPECT_EQ(Audio::Current().PlayingCount(), withGroup ? 1u : 0u);
    if (withGroup) {
      EXPECT_EQ(channel->allSources[0]->outputAudioMixerGroup, fx);
    }
    // Empties the capture so that the next check sees just the message of the lookup below.
    log.Clear();
    // The mixer has a single channel, so 1 is the first index past the end and must give null
    // instead of reading beyond the list.
    EXPECT_EQ(mixer->Channel(1), nullptr);
    EXPECT_TRUE(log.Contains("CHANNEL MIXER Mixer HAS NO CHANNEL 1"));
  }
}

TEST(ChannelMixerTest, AKeptMixerSurvivesLoadsAndTheCopyEachNewSceneBringsIsDestroyed) {
  Engine engine;
  AudioMixerGroup* fx = Group("Fx");
  // Both scenes bring their own mixer named "Mixer", so each load adds a rival to the kept one.
  for (int index : {1, 2}) engine.scenes.RegisterScene(index, "scene", [&](Scene& s) { MixerScene(s, true, fx); });
  engine.scenes.LoadSceneNow(1);
  auto* kept = engine.FindObjectOfType<ChannelMixer>();
  ASSERT_TRUE(kept);
  // The kept root gets a new name and remembers the old one in dontDestroyName. That is what lets
  // it tell a copy called "Mixer" from itself.
  EXPECT_EQ(kept->gameObject->name, "_Mixer");
  EXPECT_EQ(kept->dontDestroyName, "Mixer");
  EXPECT_EQ(kept->gameObject->GetScene(), &engine.PersistentScene());
  auto* after = engine.ActiveScene().FindObjectOfType<Woke>();
  ASSERT_TRUE(after) << "the root after the kept mixer is still in its scene";
  EXPECT_EQ(after->awoken, 1) << "moving the mixer out of the scene must not skip the next root's wake-up";

  // Goes back to scene 1 and then to 2 again, so a scene seen before must have its copy removed
  // too.
  for (int index : {2, 1, 2}) {
    SCOPED_TRACE("load of scene " + std::to_string(index));
    engine.scenes.LoadSceneNow(index);
    EXPECT_EQ(engine.FindObjectsOfType<ChannelMixer>().size(), 2u) << "the copy lives until the kept mixer sees the load";
    // The removal is not immediate: the kept mixer has to notice the load and the destruction has
    // to take effect, so the test allows two frames before it counts.
    engine.Step();
    engine.Step();
    auto mixers = engine.FindObjectsOfType<ChannelMixer>();
    ASSERT_EQ(mixers.size(), 1u);
    // The survivor must be the same object, not the newcomer; otherwise pointers held to the kept
    // mixer would dangle after a load.
    EXPECT_EQ(mixers[0], kept);
    EXPECT_EQ(kept->gameObject->name, "_Mixer");
    EXPECT_EQ(engine.ActiveScene().FindObjectByName("Mixer", true), nullptr);
    // Each load builds a new Woke, so its count is 1 again. This also shows that removing the copy
    // leaves the root after it alone.
    EXPECT_EQ(engine.ActiveScene().FindObjectOfType<Woke>()->awoken, 1);
    kept->Channel(0)->PlaySound(0);
    EXPECT_TRUE(kept->Channel(0)->allSources[0]->IsPlaying()) << "the kept channels are still readied";
  }
}

}  // namespace
}  // namespace inward
