#pragma once
// AudioSource: a component that plays clips. One main clip (Play/Stop, `loop`) and any number of
// overlapping one-shots (PlayOneShot) that share the source's settings. Sound runs on real time.
//
// Lifecycle: enabling the component with `playOnAwake` set and a clip plays it (so does creating
// it enabled on an active object); disabling, deactivating or destroying it stops all its sound.
// Settings changed while playing apply at the end of the frame.
// Pitch is a speed factor done by resampling (see AudioVoiceMixer): 2 plays an octave up in half
// the time, 0.5 an octave down in twice the time; negative values count as 0 (held still).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace inward {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Component {
public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;   // 0..1 (clamped when applied)
  float pitch = 1;    // 0..3 (clamped when applied)
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // The group the sound goes through; null: straight to the output.
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  // Settings a source carries for effects and 3D placement. The mixer plays every sound flat and
  // dry, so they change nothing audible; they are kept so that a copy of a source is a full copy.
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  int priority = 128;         // 0 most important .. 256
  float panStereo = 0;        // -1 left .. 1 right
  float spatialBlend = 0;     // 0 flat .. 1 fully placed
  float reverbZoneMix = 1;
  float dopplerLevel = 1;
  float spread = 0;           // degrees
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1;      // world units
  float maxDistance = 500;
  // Custom curves as (distance, value) keys, in distance order.
  std::vector<Vector2> customRolloffCurve, spatialBlendCurve, spreadCurve, reverbZoneMixCurve;
  bool spatialize = false;
  bool spatializePostEffects = false;

  // Takes every setting of `other`: clip, mute, the bypasses, playOnAwake, loop, priority, volume,
  // pitch and every placement setting and curve above. Not the output group and not what plays:
  // nothing starts or stops.
  void CopySettingsFrom(const AudioSource& other);

  // Plays `clip` from the start (restarting it if it plays). Nothing without a clip (logged) or
  // while the component is not active and enabled.
  void Play();
  // Stops the main clip and every one-shot of this source.
  void Stop();
  // Plays `oneShot` once over whatever plays, at volume x `volumeScale`, ignoring `loop`.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // True while the main clip plays (one-shots do not count).
  bool IsPlaying() const;
  // Seconds into the main clip (0 when it does not play).
  float PlaybackTime() const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class Audio;
  std::uint64_t mainVoice = 0;
};

}  // namespace inward
