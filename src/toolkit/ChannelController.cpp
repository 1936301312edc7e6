#include "toolkit/ChannelController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"

namespace inward {

void ChannelController::Ready(AudioMixerGroup* defaultMixer) {
  if (allSources.empty()) {
    AudioSource* first = GetComponent<AudioSource>();
    if (!first) first = gameObject->AddComponent<AudioSource>();
    allSources.push_back(first);
    for (int i = 0; i < extraSamples; ++i) {
      // Added while the clip is still empty, so a copied playOnAwake cannot start it here.
      AudioSource* extra = gameObject->AddComponent<AudioSource>();
      extra->CopySettingsFrom(*first);
      allSources.push_back(extra);
    }
  }
  ChangingMixer(outputMixer ? outputMixer : defaultMixer);
}

void ChannelController::ConfigureSource(AudioSource& source, const ChannelAudioData& entry) const {
  RandomSource& random = Engine::Current().random;
  float volume = entry.volume;
  float pitch = entry.pitch;
  // The entry's draws come first and each consumes its chance draw, so a seed replays the same sounds.
  if (entry.random.volume.activated && random.Value() < entry.random.volume.frecuency) {
    volume = random.Range(entry.random.volume.random.x, entry.random.volume.random.y);
  }
  if (entry.random.pitch.activated && random.Value() < entry.random.pitch.frecuency) {
    pitch = random.Range(entry.random.pitch.random.x, entry.random.pitch.random.y);
  }
  if (randomAllOverwrite.volume.activated) {
    volume = random.Range(randomAllOverwrite.volume.random.x, randomAllOverwrite.volume.random.y);
  }
  if (randomAllOverwrite.pitch.activated) {
    pitch = random.Range(randomAllOverwrite.pitch.random.x, randomAllOverwrite.pitch.random.y);
  }
  if (source.volume != volume) source.volume = volume;
  if (source.pitch != pitch) source.pitch = pitch;
  if (entry.clip && source.clip != entry.clip) source.clip = entry.clip;
  // The entry's loop too: the game-over count-up loops on channel 0 for as long as the count runs,
  // and the channel's other sounds, played on the same sources, must not.
  source.loop = entry.loop;
}

void ChannelController::PlaySound(int sound) {
  if (sound < 0 || sound >= static_cast<int>(sounds.size())) {
    Debug::LogError("CHANNEL " + gameObject->name + " HAS NO SOUND " + std::to_string(sound));
    return;
  }
  if (allSources.empty()) return;
  if (multi >= static_cast<int>(allSources.size()) || multi < 0) multi = 0;
  if (AudioSource* source = allSources[static_cast<std::size_t>(multi)].Get()) {
    ConfigureSource(*source, sounds[static_cast<std::size_t>(sound)]);
    source->Play();
  }
  multi += 1;
}

void ChannelController::Quiet() {
  for (const auto& s : allSources) {
    if (AudioSource* source = s.Get()) source->Stop();
  }
}

void ChannelController::ChangingMixer(AudioMixerGroup* mix) {
  for (const auto& s : allSources) {
    if (AudioSource* source = s.Get()) source->outputAudioMixerGroup = mix;
  }
}

}  // namespace inward
