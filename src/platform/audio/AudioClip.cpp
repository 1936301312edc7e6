/*
 * Turns WAV bytes or raw PCM into float clips through SDL. FromWav checks the size, lets SDL parse
 * the file and passes the samples to FromPcm, which converts, clamps and copies them into a new
 * clip. The sample rate is kept throughout. Failures on either path are logged and return null.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Debug.h"

namespace inward {

namespace {
// Far above any sound the game ships; refuses to expand a hostile header into gigabytes.
constexpr std::size_t maxWavBytes = 64u * 1024u * 1024u;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name(std::move(name)), data(std::move(samples)), channels(std::clamp(channels, 1, 2)), frequency(std::max(1, frequency)) {
  // Divides by the clamped member, not the parameter, so 0 channels cannot divide by zero. Five
  // samples in stereo become four, leaving only whole frames for the mixer to index.
  data.resize(data.size() - data.size() % static_cast<std::size_t>(this->channels));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, 1, 44100);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) {
  // The upper limit also keeps the cast to int below in range.
  if (bytes.size() < 12 || bytes.size() > maxWavBytes) {
    Debug::LogError("AUDIO: NOT A WAVE FILE (" + std::string(origin) + "): " + std::to_string(bytes.size()) + " BYTES");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Debug::LogError("AUDIO: CANNOT READ (" + std::string(origin) + "): " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` on success and failure alike, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
    Debug::LogError("AUDIO: BAD WAVE FILE (" + std::string(origin) + "): " + SDL_GetError());
    return nullptr;
  }
  // Compressed formats such as ADPCM grow when decoded, so the result is measured again. From here
  // on `buffer` belongs to this function and each exit must free it.
  if (length > maxWavBytes) {
    Debug::LogError("AUDIO: UNSUPPORTED WAVE FORMAT (" + std::string(origin) + "): " + std::to_string(length) + " BYTES OF SAMPLES");
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  auto clip = FromPcm(std::span<const std::uint8_t>(buffer, length), wav.format, wav.channels, wav.freq, std::move(name), origin);
  SDL_FreeWAV(buffer);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::span<const std::uint8_t> pcm, std::uint16_t sdlFormat, int channels, int rate,
                                              std::string name, std::string_view origin) {
  const int outChannels = std::clamp(channels, 1, 2);
  SDL_AudioCVT cvt;
  // The range test runs before the cast to Uint8, where 256 channels would wrap to 0.
  if (channels < 1 || channels > 255 ||
      SDL_BuildAudioCVT(&cvt, sdlFormat, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, static_cast<Uint8>(outChannels), rate) < 0) {
    Debug::LogError("AUDIO: CANNOT CONVERT (" + std::string(origin) + "): " + SDL_GetError());
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
  // input. For example, 1000 bytes of 16-bit mono end as 2000 bytes, or 500 floats.
  std::vector<Uint8> work(pcm.size() * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  if (!pcm.empty()) std::memcpy(work.data(), pcm.data(), pcm.size());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(pcm.size());
  int converted = cvt.len;
  // Nothing is needed when the input is already float with the output's channel count; the copied
  // bytes are then used as they are.
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) {
      Debug::LogError("AUDIO: CANNOT CONVERT (" + std::string(origin) + "): " + SDL_GetError());
      return nullptr;
    }
    converted = cvt.len_cvt;
  }
  std::vector<float> samples(static_cast<std::size_t>(converted) / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  for (float& v : samples) v = std::clamp(v, -1.f, 1.f);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), outChannels, rate);
}

}  // namespace inward
