#pragma once
// Audio: the engine's sound service. Owns the output backend, the voices playing now, the mixers
// and the clip cache. Game code plays sounds through AudioSource components and sets volumes
// through AudioMixer; it reaches the service with Audio::Current() (made on first use).
//
//   Audio& audio = Audio::Current();
//   AudioMixerGroup* fx = audio.Mixer("Main").AddGroup("Fx");
//   auto* source = object->AddComponent<AudioSource>();
//   source->clip = audio.LoadClip("sounds/hit.wav");
//   source->outputAudioMixerGroup = fx;
//   source->Play();
//
// Backend, chosen once at creation: the silent backend when the engine is headless or the setting
// "audio.silent" is true, else the SDL2_mixer device; if that cannot open, the silent backend with
// a log line. Silent or not, voices start, advance with real time (not the time scale: sound runs
// on through pauses), loop and end alike, so playing state can be tested without a sound card.
// The silent clock moves at the start of each frame's service phase (OnInput), by the frame's real
// delta: a sound started in a frame's Update first advances in the next frame.
// Source settings (volume, pitch, loop, mute, group) and group volumes are applied to the playing
// voices at the end of every frame and at Play.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace inward {

class AudioSource;

class Audio : public EngineService {
public:
  explicit Audio(Engine& engine);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static Audio& Current();

  bool IsSilent() const { return backend->IsSilent(); }
  const char* BackendName() const { return backend->Name(); }

  // The clip at `path` (relative to the assets folder unless absolute), loaded once and cached.
  // WAV files load on any backend; OGG and other compressed files need the sound device. A missing
  // or unreadable file is logged once and gives a silent clip (IsValid false) named after the file.
  std::shared_ptr<AudioClip> LoadClip(const std::string& path);

  // The mixer with this name, made (with its Master group and "Volume" exposed) on first use.
  AudioMixer& Mixer(const std::string& name);
  AudioMixer* FindMixer(std::string_view name) const;

  // Voices playing now, from every source.
  std::size_t PlayingCount() const { return voices.PlayingCount(); }

  // Internal (AudioSource).
  using VoiceId = AudioVoiceMixer::VoiceId;
  // `main`: the source's own clip (follows `loop`), else a one-shot.
  VoiceId Play(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool main);
  void Stop(VoiceId id) { voices.Stop(id); }
  void StopAllOf(const AudioSource& source);
  bool IsPlaying(VoiceId id) const { return id != 0 && voices.IsPlaying(id); }
  double Position(VoiceId id) const { return voices.Position(id); }

  void OnInput() override;
  void OnEndOfFrame() override;

private:
  struct Playing {
    VoiceId id;
    Ref<AudioSource> source;
    float volumeScale;
    bool main;
  };
  AudioVoiceParams ParamsFor(const AudioSource& source, float volumeScale, bool main) const;

  Engine& engine;
  AudioVoiceMixer voices;                 // declared before the backend: the device stops first
  std::unique_ptr<AudioBackend> backend;
  std::vector<Playing> playing;
  std::vector<std::unique_ptr<AudioMixer>> mixers;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

}  // namespace inward
