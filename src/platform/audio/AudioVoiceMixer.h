#pragma once
// Internal to the audio layer (Audio, the backends); game code uses AudioSource. May change.
//
// AudioVoiceMixer: the set of sounds playing now ("voices") and the arithmetic that plays them.
// Both backends drive the same voices: the SDL backend renders them into the device buffer on the
// audio thread, the silent backend only advances their play positions by the frame's real time,
// so playing state and position behave alike with or without a sound card.
//
// Pitch is done by resampling: a voice steps through its clip at clipRate / outputRate * pitch
// frames per output frame, reading between samples by linear interpolation (pitch 2 is an octave
// up and ends in half the time). Fine for short effects; no anti-alias filter is applied.
//
// Thread: every member may be called from any thread (one mutex inside); Render and Advance run
// on the audio thread or the main thread, the rest on the main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace inward {

struct AudioVoiceParams {
  float gain = 1;   // linear: source volume x one-shot scale x group gains (0 when muted)
  float pitch = 1;  // playback speed factor, >= 0
  bool loop = false;
};

class AudioVoiceMixer {
public:
  using VoiceId = std::uint64_t;  // 0 is never a voice

  // Starts a voice at the clip's beginning. A silent (empty) clip gives a voice that has already
  // ended (IsPlaying false) but still a fresh id.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, AudioVoiceParams params);
  void Stop(VoiceId id);
  void StopAll();
  void Set(VoiceId id, AudioVoiceParams params);
  bool IsPlaying(VoiceId id) const;
  // Play position in seconds of the clip (0 when the voice is gone).
  double Position(VoiceId id) const;
  std::size_t PlayingCount() const;

  // Mixes `frames` frames of every voice into `out` (interleaved, `channels` per frame, added to
  // what is there) at `outputRate` Hz, advancing the voices.
  void Render(float* out, int frames, int channels, int outputRate);
  // Advances every voice by `seconds` of real time without producing sound.
  void Advance(double seconds);

private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    AudioVoiceParams params;
    double position;  // in clip frames
  };
  // Position after moving `frames` clip frames on; false when a non-looping voice ran out.
  static bool Move(Voice& v, double frames);

  mutable std::mutex mutex;
  std::vector<Voice> voices;
  VoiceId nextId = 1;
};

}  // namespace inward
