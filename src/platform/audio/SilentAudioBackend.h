#pragma once
// Internal to the audio layer. The null sound device: no output, no SDL, but voices still start,
// advance with real time, loop and end, so code that asks whether a sound is playing behaves as it
// would with a sound card. Used for headless runs, tests and when no device opens. May change.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioVoiceMixer.h"

namespace inward {

class SilentAudioBackend : public AudioBackend {
public:
  explicit SilentAudioBackend(AudioVoiceMixer& voices) : voices(voices) {}
  const char* Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  void OnFrame(double realSeconds) override { voices.Advance(realSeconds); }
  std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) override;

private:
  AudioVoiceMixer& voices;
};

}  // namespace inward
