#pragma once
// AudioMixerGroup: one output group of an AudioMixer. Sources send their sound to a group; the
// group's attenuation (decibels) and those of its parents up to the mixer's Master scale it.
// Groups belong to their mixer, which the Audio service keeps for the engine's life, so a pointer
// to a group stays valid as long as the engine does.
#include <string>

namespace inward {

class AudioMixer;

class AudioMixerGroup {
public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : name(std::move(name)), audioMixer(&mixer), parent(parent) {}
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string name;
  // The mixer the group belongs to (the options set the exposed "Volume" through it).
  AudioMixer* const audioMixer;

  AudioMixerGroup* Parent() const { return parent; }
  // Attenuation of this group alone, in dB (-80 silent .. +20).
  float VolumeDecibels() const { return volumeDecibels; }
  void SetVolumeDecibels(float dB);
  // Linear gain of this group times those of its parents.
  float Gain() const;

private:
  AudioMixerGroup* parent;
  float volumeDecibels = 0;
};

}  // namespace inward
