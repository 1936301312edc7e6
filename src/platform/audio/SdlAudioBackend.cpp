/*
 * Plays the shared voices through SDL_mixer: Open starts the device and installs Fill as the music
 * hook, and Fill then runs on SDL's audio thread, pulling sound from the voice mixer into each
 * output buffer. The rate, channel count and format that Open reads back steer both Fill and
 * Decode, so they must be set before the hook goes in and stay unchanged while it is installed.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Debug.h"

namespace inward {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioVoiceMixer& voices) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("AUDIO: NO SOUND DEVICE, PLAYING SILENTLY: ") + SDL_GetError());
    return nullptr;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Debug::LogWarning(std::string("AUDIO: NO OGG DECODER: ") + Mix_GetError());
  }
  // Float output keeps the mix exact; rate and channel count are the device's choice.
  if (Mix_OpenAudioDevice(48000, AUDIO_F32SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    Debug::LogWarning(std::string("AUDIO: CANNOT OPEN THE SOUND DEVICE, PLAYING SILENTLY: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(voices));
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  // The device may have changed the requested rate and channel count, so the real values are read
  // back.
  Mix_QuerySpec(&freq, &fmt, &chans);
  b->rate = freq;
  b->channels = chans;
  b->format = fmt;
  if (fmt != AUDIO_F32SYS && fmt != AUDIO_S16SYS) {
    Debug::LogWarning("AUDIO: UNEXPECTED DEVICE FORMAT " + std::to_string(fmt) + ", PLAYING SILENTLY");
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_HookMusic(&SdlAudioBackend::Fill, b.get());
  Debug::Log("AUDIO: " + std::to_string(freq) + " HZ, " + std::to_string(chans) + " CHANNELS");
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();  // waits for the audio thread: no Fill runs after this
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int length) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  // Render adds to what the buffer holds, so it must start as silence.
  std::memset(stream, 0, static_cast<std::size_t>(length));
  if (b->channels <= 0) return;
  if (b->format == AUDIO_F32SYS) {
    // A frame is one sample per channel: 8192 bytes of stereo float are 8192 / 4 / 2 = 1024
    // frames.
    const int frames = length / static_cast<int>(sizeof(float)) / b->channels;
    auto* out = reinterpret_cast<float*>(stream);
    b->voices.Render(out, frames, b->channels, b->rate);
    for (int i = 0; i < frames * b->channels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    return;
  }
  const int frames = length / static_cast<int>(sizeof(Sint16)) / b->channels;
  // Render writes float, so 16-bit output is mixed in a zeroed side buffer first.
  b->scratch.assign(static_cast<std::size_t>(frames * b->channels), 0.f);
  b->voices.Render(b->scratch.data(), frames, b->channels, b->rate);
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (int i = 0; i < frames * b->channels; ++i) {
    // The clamp keeps the product within 16 bits: 0.5 gives 16383.5, cut to 16383, and -1 gives
    // -32767.
    out[i] = static_cast<Sint16>(std::clamp(b->scratch[static_cast<std::size_t>(i)], -1.f, 1.f) * 32767.f);
  }
}

std::shared_ptr<AudioClip> SdlAudioBackend::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view origin) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the loader close `rw`, on failure too, so it is not freed here.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Debug::LogError("AUDIO: CANNOT DECODE (" + std::string(origin) + "): " + Mix_GetError());
    return nullptr;
  }
  // The chunk is in the device's format; bring it to float with at most two channels.
  auto clip = AudioClip::FromPcm(std::span<const std::uint8_t>(chunk->abuf, chunk->alen), format, channels, rate,
                                 std::move(name), origin);
  Mix_FreeChunk(chunk);
  return clip;
}

}  // namespace inward
