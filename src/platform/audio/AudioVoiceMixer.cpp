/*
 * Mixes the playing voices into a float buffer, or moves them on without output. Render and
 * Advance both step through Move, so voices loop and end by the same rule. The mutex guards the
 * voice list and is held for a whole Render; Move takes no lock and relies on its caller's.
 * Positions count clip frames, with fractions.
 */
#include "platform/audio/AudioVoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace inward {

AudioVoiceMixer::VoiceId AudioVoiceMixer::Start(std::shared_ptr<const AudioClip> clip, AudioVoiceParams params) {
  std::lock_guard lock(mutex);
  const VoiceId id = nextId++;
  // An empty clip gets an id but no voice, so it reads as finished at once. This also keeps the
  // length above zero for Move and Render.
  if (clip && clip->IsValid()) voices.push_back({id, std::move(clip), params, 0.0});
  return id;
}

void AudioVoiceMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex);
  std::erase_if(voices, [id](const Voice& v) { return v.id == id; });
}

void AudioVoiceMixer::StopAll() {
  std::lock_guard lock(mutex);
  voices.clear();
}

void AudioVoiceMixer::Set(VoiceId id, AudioVoiceParams params) {
  std::lock_guard lock(mutex);
  for (Voice& v : voices) {
    if (v.id == id) v.params = params;
  }
}

bool AudioVoiceMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex);
  return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
}

double AudioVoiceMixer::Position(VoiceId id) const {
  std::lock_guard lock(mutex);
  for (const Voice& v : voices) {
    if (v.id == id) return v.position / v.clip->Frequency();
  }
  return 0;
}

std::size_t AudioVoiceMixer::PlayingCount() const {
  std::lock_guard lock(mutex);
  return voices.size();
}

// False means the voice has ended and the caller must erase it. With a looping clip of 1000
// frames, 990 plus 25 wraps to 15; fmod also copes with steps longer than the clip.
bool AudioVoiceMixer::Move(Voice& v, double frames) {
  const double length = v.clip->Samples();
  v.position += frames;
  if (v.position < length) return true;
  if (!v.params.loop) return false;
  v.position = std::fmod(v.position, length);
  return true;
}

void AudioVoiceMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  std::lock_guard lock(mutex);
  std::erase_if(voices, [seconds](Voice& v) {
    // Half a second of a 44100 Hz clip at pitch 2 moves 44100 frames. Pitch 0 moves none, so the
    // voice stays in the list.
    const double pitch = std::max(0.f, v.params.pitch);
    return !Move(v, seconds * v.clip->Frequency() * pitch);
  });
}

// Adds to what `out` already holds, so the caller sets its starting content.
void AudioVoiceMixer::Render(float* out, int frames, int channels, int outputRate) {
  if (!out || frames <= 0 || channels <= 0 || outputRate <= 0) return;
  std::lock_guard lock(mutex);
  std::erase_if(voices, [&](Voice& v) {
    const AudioClip& clip = *v.clip;
    const std::vector<float>& data = clip.Data();
    const int clipChannels = clip.Channels();
    const int length = clip.Samples();
    // A 22050 Hz clip on a 44100 Hz output at pitch 1 steps 0.5 frames, so every second output
    // frame is interpolated halfway.
    const double step = static_cast<double>(clip.Frequency()) / outputRate * std::max(0.f, v.params.pitch);
    const float gain = v.params.gain;
    for (int f = 0; f < frames; ++f) {
      const int i = static_cast<int>(v.position);
      const float frac = static_cast<float>(v.position - i);
      // The sample after the last one is the first again when looping, silence otherwise.
      const int next = i + 1 < length ? i + 1 : (v.params.loop ? 0 : -1);
      for (int c = 0; c < channels; ++c) {
        // Mono feeds each output channel, and channels past the clip's last repeat it.
        const int src = std::min(c, clipChannels - 1);
        float a = data[static_cast<std::size_t>(i * clipChannels + src)];
        float b = next >= 0 ? data[static_cast<std::size_t>(next * clipChannels + src)] : 0.f;
        if (clipChannels == 2 && channels == 1) {  // fold stereo into a mono device
          a = 0.5f * (a + data[static_cast<std::size_t>(i * 2 + 1)]);
          b = next >= 0 ? 0.5f * (b + data[static_cast<std::size_t>(next * 2 + 1)]) : 0.f;
        }
        // With a 0.2, b 0.6 and frac 0.25 the sample is 0.3 before gain. The sum is not clamped,
        // so overlapping voices can pass 1.
        out[f * channels + c] += gain * (a + (b - a) * frac);
      }
      if (!Move(v, step)) return true;
    }
    return false;
  });
}

}  // namespace inward
