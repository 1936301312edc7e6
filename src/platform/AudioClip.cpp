/*
 * Builds audio clips of interleaved float samples from nothing, from mono samples or from the
 * bytes of a WAV file. FromWav has SDL parse the file, converts the result to native floats in one
 * or two channels at the file's own rate, and clamps it to -1..1. A failure there is logged with
 * the origin and returns null, so callers must test the result.
 */
#include "platform/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/Debug.h"

namespace inward {

namespace {
// Far above any sound the game ships; refuses to expand a hostile header into gigabytes.
constexpr std::size_t maxWavBytes = 64u * 1024u * 1024u;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name(std::move(name)), data(std::move(samples)), channels(std::clamp(channels, 1, 2)), frequency(std::max(1, frequency)) {
  // Drops an incomplete last frame: 7 stereo samples become 6. `this->` picks the clamped member;
  // the parameter of the same name could be 0.
  data.resize(data.size() - data.size() % static_cast<std::size_t>(this->channels));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, 1, 44100);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) {
  if (bytes.size() < 12 || bytes.size() > maxWavBytes) {
    Debug::LogError("AUDIO: NOT A WAVE FILE (" + std::string(origin) + "): " + std::to_string(bytes.size()) + " BYTES");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Debug::LogError("AUDIO: CANNOT READ (" + std::string(origin) + "): " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` on success and failure alike, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Debug::LogError("AUDIO: BAD WAVE FILE (" + std::string(origin) + "): " + SDL_GetError());
    return nullptr;
  }
  const int outChannels = std::min<int>(spec.channels, 2);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(outChannels), spec.freq) < 0 ||
      length > maxWavBytes) {
    Debug::LogError("AUDIO: UNSUPPORTED WAVE FORMAT (" + std::string(origin) + "): " + SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the growth: 1000 bytes of 16-bit mono
  // become 2000 bytes of floats.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  int converted = static_cast<int>(length);
  // When the file already has the target format, the copied bytes are used as they are.
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) {
      Debug::LogError("AUDIO: CANNOT CONVERT (" + std::string(origin) + "): " + SDL_GetError());
      return nullptr;
    }
    converted = cvt.len_cvt;
  }
  std::vector<float> samples(static_cast<std::size_t>(converted) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  for (float& s : samples) s = std::clamp(s, -1.f, 1.f);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), outChannels, spec.freq);
}

}  // namespace inward
