#include "platform/audio/SilentAudioBackend.h"

#include "platform/io/Debug.h"

namespace inward {

std::shared_ptr<AudioClip> SilentAudioBackend::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) {
  (void)bytes;
  (void)name;
  // The decoders come with the sound device; without one such a clip stays silent and lasts 0 s.
  Debug::LogWarning("AUDIO: NO DECODER WITHOUT A SOUND DEVICE (" + std::string(origin) + ")");
  return nullptr;
}

}  // namespace inward
