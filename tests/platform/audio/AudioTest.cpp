/*
 * Checks the sound code from decibel arithmetic up to a real output device: group gains, the
 * rendering of voices into sample buffers, sources played by a running engine, clip files, and the
 * sound effects made by the synthesiser tool. The voice tests use no engine and move sound on by
 * calling Render or Advance. The source tests run a headless engine whose silent backend advances
 * sound with each Step, by a fixed frame length, so playing times can be worked out exactly. Each
 * test makes its own engine or mixer, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "../../../tools/SynthSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/core/GameObject.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/io/Settings.h"

namespace inward {
namespace {

TEST(AudioMixerTest, DecibelsMapToGainWithMinus80Silent) {
  struct Case {
    float dB;
    float gain;
  };
  // Gain is 10^(dB / 20), so -20 gives 0.1. It is capped at 10 from 20 dB up and is 0 at -80 and
  // below, or for NaN. The -79.9 row shows a sharp cut, not a fade: just above the limit the
  // formula still holds.
  const Case cases[] = {
      {0, 1},           {-4, 0.630957f},  {-6, 0.501187f}, {-20, 0.1f},  {-36, 0.0158489f}, {-40, 0.01f},
      {-79.9f, 1.0116e-4f}, {-80, 0},     {-100, 0},       {20, 10},     {35, 10},          {NAN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dB " + std::to_string(c.dB));
    // The tolerance is relative to the gain; the small constant keeps it above zero for the silent
    // rows.
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, c.gain * 1e-4f + 1e-9f);
  }
  EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(1), 0);
  EXPECT_NEAR(AudioMixer::GainToDecibels(0.1f), -20, 1e-4);
  // The logarithm of 0 is minus infinity, so silence is reported as the -80 dB floor.
  EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0), -80);
}

TEST(AudioMixerTest, ExposedVolumeAttenuatesEveryGroupBelowItAndClamps) {
  AudioMixer mixer("Main");
  AudioMixerGroup* fx = mixer.AddGroup("Fx");
  AudioMixerGroup* hits = mixer.AddGroup("Hits", fx);
  hits->SetVolumeDecibels(-6);
  EXPECT_TRUE(mixer.SetFloat("Volume", -12));
  float got = 0;
  EXPECT_TRUE(mixer.GetFloat("Volume", got));
  EXPECT_FLOAT_EQ(got, -12);
  // Decibels add up along the parents: -6 of its own and -12 from the exposed volume make -18, a
  // gain of about 0.126. The parent group has just the -12, about 0.251.
  EXPECT_NEAR(hits->Gain(), std::pow(10.f, -18.f / 20.f), 1e-6);
  EXPECT_NEAR(fx->Gain(), std::pow(10.f, -12.f / 20.f), 1e-6);
  EXPECT_EQ(hits->audioMixer, &mixer);

  mixer.SetFloat("Volume", -200);
  mixer.GetFloat("Volume", got);
  EXPECT_FLOAT_EQ(got, -80);
  EXPECT_EQ(hits->Gain(), 0.f);

  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("Music", 0));
  EXPECT_TRUE(log.Contains("HAS NO EXPOSED PARAMETER (Music)"));
  EXPECT_FALSE(mixer.GetFloat("Music", got));
  // A name becomes settable once it is bound to a group; before this the same SetFloat returned
  // false and logged.
  mixer.ExposeVolume("Music", fx);
  EXPECT_TRUE(mixer.SetFloat("Music", -20));
  EXPECT_NEAR(hits->Gain(), 0.f, 1e-6) << "Master is still at -80 dB";
}

TEST(AudioVoiceMixerTest, RendersWithGainAndResamplesForPitch) {
  // A ramp clip at 100 Hz: sample i is i / 100.
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[static_cast<size_t>(i)] = i / 100.f;
  auto clip = AudioClip::FromSamples("ramp", ramp, 100);

  AudioVoiceMixer voices;
  // The three settings are gain, pitch and loop.
  auto id = voices.Start(clip, {0.5f, 0.5f, false});  // half speed: reads between samples
  std::vector<float> out(2 * 10, 0.f);
  voices.Render(out.data(), 10, 2, 100);
  for (int f = 0; f < 10; ++f) {
    SCOPED_TRACE(f);
    // Frame f reads the clip at f * 0.5. Frame 3 falls at 1.5, between 0.01 and 0.02, giving
    // 0.015, and the gain halves it to 0.0075. On a straight ramp linear interpolation is exact,
    // hence the tight tolerance.
    EXPECT_NEAR(out[static_cast<size_t>(2 * f)], 0.5f * (f * 0.5f) / 100.f, 1e-6);
    EXPECT_EQ(out[static_cast<size_t>(2 * f)], out[static_cast<size_t>(2 * f + 1)]) << "mono feeds both channels";
  }
  // The position is in seconds of the clip, not of output: 10 frames at 100 Hz are 0.1 s, at half
  // speed 0.05 s.
  EXPECT_NEAR(voices.Position(id), 0.05, 1e-9);
  voices.Stop(id);

  id = voices.Start(clip, {1, 2, false});  // double speed: ends after 50 output frames
  std::vector<float> mono(60, 0.f);
  voices.Render(mono.data(), 60, 1, 100);
  // At double speed frame 10 reads sample 20, which is 0.2. The 100 samples are used up after
  // frame 49, so the rest of the buffer is silence.
  EXPECT_NEAR(mono[10], 20 / 100.f, 1e-6);
  EXPECT_EQ(mono[55], 0.f);
  EXPECT_FALSE(voices.IsPlaying(id));

  id = voices.Start(clip, {1, 1, true});
  // Moves the voice on without rendering. The clip lasts 1 s, so 2.5 s are two full loops and a
  // half.
  voices.Advance(2.5);
  EXPECT_TRUE(voices.IsPlaying(id));
  EXPECT_NEAR(voices.Position(id), 0.5, 1e-9);
  EXPECT_FALSE(voices.IsPlaying(voices.Start(AudioClip::Silent("none"), {})));
}

EngineOptions EighthSecondFrames() {
  EngineOptions o;
  // An eighth of a second is exact in binary, so four frames add up to exactly the 0.5 s of the
  // clip and the end falls on a known frame.
  o.headlessFrameDelta = 0.125;
  return o;
}

// A half-second clip.
std::shared_ptr<AudioClip> HalfSecond() { return AudioClip::FromSamples("tone", std::vector<float>(4000, 0.25f), 8000); }

TEST(AudioSourceTest, SilentBackendTracksPlayStopLoopAndPitchInRealTime) {
  Engine engine(EighthSecondFrames());
  Audio& audio = Audio::Current();
  EXPECT_TRUE(audio.IsSilent());
  auto* source = engine.ActiveScene().CreateObject("speaker")->AddComponent<AudioSource>();
  source->clip = HalfSecond();
  struct Case {
    float pitch;
    bool loop;
    int framesPlaying;  // frames after which it still plays; it has stopped one frame later
  };
  // The clip lasts 0.5 s / pitch: 4 frames at pitch 1, 2 at pitch 2 and 8 at pitch 0.5. Each row
  // holds one frame less, the last at which it still plays.
  const Case cases[] = {{1, false, 3}, {2, false, 1}, {0.5f, false, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    source->pitch = c.pitch;
    source->Play();
    for (int i = 0; i < c.framesPlaying; ++i) engine.Step();
    EXPECT_TRUE(source->IsPlaying());
    engine.Step();
    EXPECT_FALSE(source->IsPlaying());
  }

  source->pitch = 1;
  source->loop = true;
  engine.time.timeScale = 0;  // sound follows real time
  source->Play();
  for (int i = 0; i < 7; ++i) engine.Step();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.375f) << "7 x 0.125 s wrapped into the 0.5 s clip";
  source->PlayOneShot(HalfSecond());
  EXPECT_EQ(audio.PlayingCount(), 2u);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(audio.PlayingCount(), 0u) << "Stop ends the one-shots too";
}

TEST(AudioSourceTest, PlayOnAwakeAndDeactivationOrDestructionStopTheSound) {
  Engine engine(EighthSecondFrames());
  auto clip = HalfSecond();
  AudioSource* source = nullptr;
  // The callback sets the clip before the source is first enabled, which playOnAwake needs.
  // Looping keeps the sound from ending by itself, so the later silence is due to the deactivation
  // or the destruction.
  GameObject* o = engine.Instantiate([&](GameObject& root) {
    source = root.AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
  });
  EXPECT_TRUE(source->IsPlaying()) << "playOnAwake plays when the component is first enabled";
  source->PlayOneShot(clip, 0.5f);
  o->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u);
  o->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  engine.Destroy(o);
  engine.Step();
  EXPECT_EQ(Audio::Current().PlayingCount(), 0u);
}

TEST(AudioClipTest, MissingOrMalformedFilesAreLoggedOnceAndPlaySilently) {
  Engine engine;
  Audio& audio = Audio::Current();
  LogCapture log;
  auto missing = audio.LoadClip("sounds/no-such-sound.wav");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->IsValid());
  EXPECT_EQ(missing->name, "no-such-sound");
  EXPECT_EQ(log.Count("AUDIO: CLIP NOT FOUND ("), 1);
  EXPECT_EQ(audio.LoadClip("sounds/no-such-sound.wav"), missing);
  EXPECT_EQ(log.Count("AUDIO: CLIP NOT FOUND ("), 1) << "the cache keeps the silent clip, so it is logged once";

  auto* source = engine.ActiveScene().CreateObject("s")->AddComponent<AudioSource>();
  source->clip = missing;
  source->Play();
  EXPECT_FALSE(source->IsPlaying());

  // The process id keeps test runs at the same time out of each other's folder.
  const std::string folder = (std::filesystem::temp_directory_path() / ("inward-audio-" + std::to_string(::getpid()))).string();
  ASSERT_TRUE(Files::CreateDirectory(folder));
  auto wav = synth::EncodeWav(synth::ToPcm16(synth::Render("click")));
  struct Case {
    const char* file;
    size_t keep;  // bytes of a good file kept
    const char* message;
  };
  // Eight bytes end before the WAVE tag, so the file is not recognised at all. Thirty bytes keep
  // the tag but lose the samples, which is a different message.
  const Case cases[] = {{"/cut.wav", 30, "AUDIO: BAD WAVE FILE ("}, {"/tiny.wav", 8, "AUDIO: NOT A WAVE FILE ("}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(Files::WriteAtomic(folder + c.file, std::span<const std::uint8_t>(wav.data(), c.keep)));
    log.Clear();
    auto clip = audio.LoadClip(folder + c.file);
    EXPECT_FALSE(clip->IsValid());
    EXPECT_TRUE(log.Contains(c.message));
  }
  std::filesystem::remove_all(folder);
}

TEST(AudioClipTest, ShippedSoundsAreTheSynthesisersOutput) {
  Engine engine;
  Audio& audio = Audio::Current();
  for (const auto& cue : synth::Cues()) {
    SCOPED_TRACE(cue.name);
    LogCapture log;
    auto clip = audio.LoadClip(std::string("sounds/") + cue.name + ".wav");
    ASSERT_TRUE(clip->IsValid()) << "run tools/synth-sounds to write assets/sounds";
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), synth::rate);
    EXPECT_GT(clip->Length(), 0.02f);
    EXPECT_LT(clip->Length(), 2.f);
    const auto expected = synth::ToPcm16(synth::Render(cue.name));
    ASSERT_EQ(static_cast<size_t>(clip->Samples()), expected.size()) << "the tool changed: run tools/synth-sounds";
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      // Scales the loaded floats back to 16-bit steps. The check below allows a difference of one
      // step for rounding on the way through floats.
      worst = std::max(worst, std::abs(static_cast<int>(std::lround(clip->Data()[i] * 32768.f)) - expected[i]));
    }
    EXPECT_LE(worst, 1) << "the tool changed: run tools/synth-sounds";
  }
}

// What every cue must be to sit in the game's mix: silent at both ends (a clip that starts or stops
// on a non-zero sample clicks, and count_up loops), its peak near -1 dBFS and never clipping, its
// loudest 50 ms within a few dB of the others, and short. The hit plays hundreds of times a turn.
TEST(AudioClipTest, SynthesisedCuesAreSilentAtTheEndsLevelledAndShort) {
  // The extra 0.01 dB leaves room for rounding at the limit.
  const double top = 20 * std::log10(synth::peakLevel) + 0.01;
  for (const auto& cue : synth::Cues()) {
    SCOPED_TRACE(cue.name);
    const std::vector<float> s = synth::Render(cue.name);
    ASSERT_GT(s.size(), 100u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(std::fabs(s[static_cast<size_t>(i)]), 1e-3f) << "sample " << i;
      EXPECT_LT(std::fabs(s[s.size() - 1 - static_cast<size_t>(i)]), 1e-3f) << "sample " << i << " from the end";
    }
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    const double peakDb = 20 * std::log10(peak);
    EXPECT_LE(peakDb, top);
    EXPECT_GE(peakDb, -4.5) << "every clip is brought up to near full scale";
    const double loudDb = 20 * std::log10(synth::detail::LoudestRms(s));
    EXPECT_LE(loudDb, 20 * std::log10(synth::loudnessLevel) + 0.01);
    EXPECT_GE(loudDb, -13.5) << "much quieter than the other cues";
    const double seconds = static_cast<double>(s.size()) / synth::rate;
    EXPECT_LE(seconds, 1.0);
    if (std::string_view(cue.name) == "hit") {
      EXPECT_LE(seconds, 0.06);
    }
  }
  EXPECT_TRUE(synth::Render("no-such-cue").empty());
}

TEST(AudioBackendTest, HeadlessIsSilentAndTheDeviceBackendDecodesWhenItOpens) {
  {
    Engine engine;
    EXPECT_STREQ(Audio::Current().BackendName(), "silent");
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed; the suite runs with it set too
  // Declared before the device, so it is destroyed after it: the device is opened on this mixer
  // and must not outlive it.
  AudioVoiceMixer voices;
  LogCapture log;
  auto device = SdlAudioBackend::Open(voices);
  if (!device) GTEST_SKIP() << "no SDL audio driver here";
  auto wav = synth::EncodeWav(synth::ToPcm16(synth::Render("hit")));
  auto decoded = device->Decode(wav, "hit", "memory");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Frequency(), device->OutputRate());
  // The clip has been converted to the device's rate, so sample counts may differ; the length in
  // seconds must agree within 2 ms.
  EXPECT_NEAR(decoded->Length(), static_cast<float>(synth::Render("hit").size()) / synth::rate, 0.002f);
  // Twenty bytes end before any samples. Decode then returns null and logs its last argument, the
  // source, not the clip name "cut".
  EXPECT_FALSE(device->Decode(std::span<const std::uint8_t>(wav.data(), 20), "cut", "memory"));
  EXPECT_TRUE(log.Contains("AUDIO: CANNOT DECODE (memory)"));
  voices.Start(decoded, {});
}

}  // namespace
}  // namespace inward
