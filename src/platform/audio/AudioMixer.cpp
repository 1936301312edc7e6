/*
 * Keeps a mixer's groups and a table from parameter names to groups. SetFloat and GetFloat find
 * the name and work on that group's own decibels, which AudioMixerGroup::Gain later turns into a
 * linear factor along the parent chain. Groups are added but not removed, so the raw pointers in
 * the table and between groups stay valid.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Debug.h"

namespace inward {

AudioMixer::AudioMixer(std::string name) : name(std::move(name)) {
  // Master must be the first group, since Master() returns the front one and the next line uses
  // it. Its null parent ends the walk in Gain.
  groups.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
  exposed.push_back({"Volume", Master()});
}

AudioMixerGroup* AudioMixer::AddGroup(std::string groupName, AudioMixerGroup* parent) {
  // A parent from another mixer is replaced by Master without a log line, which keeps the chain
  // inside this mixer.
  if (!parent || parent->audioMixer != this) parent = Master();
  groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(groupName), parent));
  return groups.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
  for (const auto& g : groups) {
    if (g->name == groupName) return g.get();
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group) {
  if (!group || group->audioMixer != this) {
    Debug::LogError("AUDIO: EXPOSED PARAMETER (" + parameter + ") NEEDS A GROUP OF MIXER " + name);
    return;
  }
  for (auto& e : exposed) {
    if (e.name == parameter) {
      e.group = group;
      return;
    }
  }
  exposed.push_back({std::move(parameter), group});
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
  for (const auto& e : exposed) {
    if (e.name == parameter) return &e;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
  const Exposed* e = FindExposed(parameter);
  if (!e) {
    Debug::LogWarning("AUDIO: MIXER " + name + " HAS NO EXPOSED PARAMETER (" + std::string(parameter) + ")");
    return false;
  }
  e->group->SetVolumeDecibels(dB);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  dB = e->group->VolumeDecibels();
  return true;
}

float AudioMixer::DecibelsToGain(float dB) {
  // Exactly -80 gives 0, not 0.0001. Above that, -20 gives 0.1 and +20 gives 10.
  if (!(dB > silentDecibels)) return 0.f;  // also NaN
  return std::pow(10.f, std::min(dB, maxDecibels) / 20.f);
}

float AudioMixer::GainToDecibels(float gain) {
  const float floor = std::pow(10.f, silentDecibels / 20.f);
  // Written as a negated test so that zero, negative and NaN gains return before log10.
  if (!(gain > floor)) return silentDecibels;
  return std::min(maxDecibels, 20.f * std::log10(gain));
}

}  // namespace inward
