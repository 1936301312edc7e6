#pragma once
// Internal to the audio layer: what the Audio service needs of a sound output. Two exist: the SDL2
// mixer device (SdlAudioBackend) and the silent one for headless runs and machines without sound
// (SilentAudioBackend). Both play the same voices (AudioVoiceMixer). May change.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace inward {

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool IsSilent() const = 0;
  // Called once a frame with its real (unscaled) seconds. A device plays on by itself; the
  // silent backend moves the voices on by this much.
  virtual void OnFrame(double realSeconds) = 0;
  // Decodes a compressed sound file (OGG and the other formats SDL2_mixer reads). Null, logged
  // with `origin`, when it cannot; the silent backend has no decoders and always returns null.
  virtual std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) = 0;
};

}  // namespace inward
