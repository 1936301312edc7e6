#pragma once
// AudioClip: decoded sound data, shared by the sources that play it (hold it by shared_ptr).
// Samples are interleaved 32-bit floats in -1..1, one or two channels, at the clip's own rate;
// playback resamples to the device. Clips are immutable once made, so the mixing thread may read
// them while the main thread holds them.
//
// Load clips through Audio::LoadClip (cached, and OGG needs the sound device); the factories here
// serve the loader, the synthesiser and tests.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inward {

class AudioClip {
public:
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

  // A clip with no samples: plays for no time and makes no sound. What a failed load gives.
  static std::shared_ptr<AudioClip> Silent(std::string name);
  // Mono clip from samples at `frequency` Hz (synthesised sounds, tests).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency);
  // A RIFF/WAVE file's bytes, in any sample format SDL reads (8/16/32-bit PCM, float, ADPCM),
  // converted to float and to at most two channels. Null on malformed data, logged with `origin`
  // (the path) and SDL's reason.
  static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin);
  // Interleaved PCM in SDL audio format `sdlFormat` with `channels` at `rate` Hz, converted to float
  // and to at most two channels, samples clamped to -1..1. Null (logged with `origin`) when SDL cannot
  // convert it. Copies `pcm`; the caller keeps ownership.
  static std::shared_ptr<AudioClip> FromPcm(std::span<const std::uint8_t> pcm, std::uint16_t sdlFormat, int channels, int rate,
                                            std::string name, std::string_view origin);

  const std::string name;

  // False for a silent clip (no samples).
  bool IsValid() const { return !data.empty(); }
  int Channels() const { return channels; }
  int Frequency() const { return frequency; }
  // Sample frames per channel.
  int Samples() const { return static_cast<int>(data.size() / static_cast<std::size_t>(channels)); }
  // Seconds at pitch 1.
  float Length() const { return frequency > 0 ? static_cast<float>(Samples()) / static_cast<float>(frequency) : 0.f; }
  const std::vector<float>& Data() const { return data; }

private:
  std::vector<float> data;
  int channels;
  int frequency;
};

}  // namespace inward
