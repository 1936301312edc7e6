/*
 * Turns sources and clips into voices. Play works out a voice's parameters from its source, starts
 * it in `voices` and notes the pair in `playing`. Once a frame OnInput passes real time to the
 * backend, and OnEndOfFrame writes the sources' current settings into their voices and drops
 * entries that have ended. The backend is built on the same `voices` object, so that object has to
 * outlive it.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/core/GameObject.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/io/Settings.h"
#include "platform/audio/SilentAudioBackend.h"

namespace inward {

Audio::Audio(Engine& engine) : engine(engine) {
  if (!engine.options.headless && !Settings::GetBool("audio.silent", false)) backend = SdlAudioBackend::Open(voices);
  if (!backend) backend = std::make_unique<SilentAudioBackend>(voices);
}

Audio::~Audio() {
  backend.reset();  // no audio thread touches the voices after this
  voices.StopAll();
}

Audio& Audio::Current() { return Engine::Current().Service<Audio>(); }

// The cache key is the path as given, so a relative and an absolute spelling of one file make two
// entries. Failed loads are cached too and are not tried again.
std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& path) {
  if (auto it = clips.find(path); it != clips.end()) return it->second;
  const std::string full = !path.empty() && path.front() == '/' ? path : AssetsFolder() + "/" + path;
  // "sounds/hit.wav" gives "hit". Only the last extension goes, and a name whose sole dot comes
  // first, such as ".wav", stays whole.
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);

  std::shared_ptr<AudioClip> clip;
  std::optional<Files::Bytes> bytes = Files::ReadAll(full);
  if (!bytes) {
    Debug::LogError("AUDIO: CLIP NOT FOUND (" + full + "), IT WILL PLAY SILENTLY");
  } else if (bytes->size() >= 4 && std::equal(bytes->begin(), bytes->begin() + 4, "RIFF")) {
    clip = AudioClip::FromWav(*bytes, name, full);
  } else {
    clip = backend->Decode(*bytes, name, full);
  }
  if (!clip) clip = AudioClip::Silent(name);
  clips.emplace(path, clip);
  return clip;
}

AudioMixer& Audio::Mixer(const std::string& name) {
  if (AudioMixer* m = FindMixer(name)) return *m;
  mixers.push_back(std::make_unique<AudioMixer>(name));
  return *mixers.back();
}

AudioMixer* Audio::FindMixer(std::string_view name) const {
  for (const auto& m : mixers) {
    if (m->name == name) return m.get();
  }
  return nullptr;
}

AudioVoiceParams Audio::ParamsFor(const AudioSource& source, float volumeScale, bool main) const {
  AudioVoiceParams p;
  const float groupGain = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->Gain() : 1.f;
  // Volume 0.5, scale 2 and a group at -20 dB (gain 0.1) give 0.1. The scale has no upper limit,
  // so a one-shot can exceed the source's own volume.
  p.gain = source.mute ? 0.f : std::clamp(source.volume, 0.f, 1.f) * std::max(0.f, volumeScale) * groupGain;
  p.pitch = std::clamp(source.pitch, 0.f, 3.f);
  p.loop = main && source.loop;  // one-shots never loop
  return p;
}

Audio::VoiceId Audio::Play(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool main) {
  const VoiceId id = voices.Start(std::move(clip), ParamsFor(source, volumeScale, main));
  playing.push_back({id, Ref<AudioSource>(&source), volumeScale, main});
  return id;
}

void Audio::StopAllOf(const AudioSource& source) {
  std::erase_if(playing, [&](const Playing& p) {
    if (p.source.Get() != &source) return false;
    voices.Stop(p.id);
    return true;
  });
}

void Audio::OnInput() { backend->OnFrame(engine.time.unscaledDeltaTime); }

void Audio::OnEndOfFrame() {
  // The source test comes first because ParamsFor reads the source. A voice that ran out has
  // already left `voices`, so only its entry goes.
  std::erase_if(playing, [&](const Playing& p) {
    const AudioSource* s = p.source.Get();
    if (!s || s->IsDestroyed()) {
      voices.Stop(p.id);
      return true;
    }
    if (!voices.IsPlaying(p.id)) return true;
    voices.Set(p.id, ParamsFor(*s, p.volumeScale, p.main));
    return false;
  });
}

}  // namespace inward
