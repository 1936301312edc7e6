#pragma once
// AudioMixer: a tree of output groups under "Master", with exposed parameters that set a group's
// attenuation in decibels. "Volume" is exposed on Master from the start; more can be exposed on
// any group. Decibels map to linear gain as 10^(dB/20), with -80 dB (and below) silent and +20 dB
// the top. Mixers belong to the Audio service (Audio::Mixer) and live as long as the engine.
//
//   AudioMixer& mixer = Audio::Current().Mixer("Main");
//   AudioMixerGroup* fx = mixer.AddGroup("Fx");          // under Master
//   source->outputAudioMixerGroup = fx;
//   fx->audioMixer->SetFloat("Volume", -12);              // the whole mixer 12 dB down
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace inward {

class AudioMixer {
public:
  static constexpr float silentDecibels = -80.f;
  static constexpr float maxDecibels = 20.f;

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string name;

  AudioMixerGroup* Master() const { return groups.front().get(); }
  // A new group under `parent` (Master when null). Names need not be unique; FindGroup returns the
  // first made.
  AudioMixerGroup* AddGroup(std::string groupName, AudioMixerGroup* parent = nullptr);
  // Null when no group has that name.
  AudioMixerGroup* FindGroup(std::string_view groupName) const;

  // Makes `parameter` set `group`'s attenuation (re-exposing a name moves it).
  void ExposeVolume(std::string parameter, AudioMixerGroup* group);
  // Sets an exposed parameter in dB, clamped to -80..+20. An unknown name is logged and false.
  bool SetFloat(std::string_view parameter, float dB);
  // The exposed parameter's value in dB; false (and `dB` untouched) for an unknown name.
  bool GetFloat(std::string_view parameter, float& dB) const;

  static float DecibelsToGain(float dB);
  // Inverse of DecibelsToGain; gains at or below the -80 dB level give -80.
  static float GainToDecibels(float gain);

private:
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
  };
  const Exposed* FindExposed(std::string_view parameter) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> groups;
  std::vector<Exposed> exposed;
};

}  // namespace inward
