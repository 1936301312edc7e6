#pragma once
// Internal to the audio layer. The sound device through SDL2_mixer: the mixer's music hook hands
// us the whole output buffer, which the voices are rendered into on SDL's audio thread. The
// mixer's decoders load the compressed formats (OGG). May change.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioVoiceMixer.h"

namespace inward {

class SdlAudioBackend : public AudioBackend {
public:
  // Opens the default output device; null when SDL audio or the device cannot start (logged with
  // SDL's reason: the caller falls back to the silent backend).
  static std::unique_ptr<SdlAudioBackend> Open(AudioVoiceMixer& voices);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  const char* Name() const override { return "sdl2-mixer"; }
  bool IsSilent() const override { return false; }
  void OnFrame(double) override {}
  std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) override;

  int OutputRate() const { return rate; }
  int OutputChannels() const { return channels; }

private:
  explicit SdlAudioBackend(AudioVoiceMixer& voices) : voices(voices) {}
  static void Fill(void* self, unsigned char* stream, int length);

  AudioVoiceMixer& voices;
  int rate = 0;
  int channels = 0;
  unsigned short format = 0;
  std::vector<float> scratch;  // audio thread only
};

}  // namespace inward
