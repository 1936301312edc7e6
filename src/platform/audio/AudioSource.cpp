/*
 * Starts and stops a source's sound through the Audio service. Only the main voice's id is kept
 * here; one-shots are tracked by the service under their source, which is how Stop reaches them.
 * Playing may create the service, while stopping and querying only look for an existing one.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/io/Debug.h"
#include "platform/core/GameObject.h"

namespace inward {

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  if (!clip) {
    Debug::LogWarning("AUDIO: SOURCE ON " + gameObject->name + " HAS NO CLIP TO PLAY");
    return;
  }
  Audio& audio = Audio::Current();
  // Only the main voice is cut on a restart; one-shots play on.
  if (mainVoice) audio.Stop(mainVoice);
  mainVoice = audio.Play(*this, clip, 1.f, true);
}

void AudioSource::Stop() {
  mainVoice = 0;
  // At teardown the service may be gone or never made; then nothing plays anyway.
  if (Engine* e = Engine::TryCurrent()) {
    if (Audio* audio = e->FindService<Audio>()) audio->StopAllOf(*this);
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!IsActiveAndEnabled() || !oneShot) return;
  Audio::Current().Play(*this, std::move(oneShot), std::max(0.f, volumeScale), false);
}

bool AudioSource::IsPlaying() const {
  // The id is not cleared when a clip runs out, so a nonzero value proves nothing until the
  // service confirms it.
  if (!mainVoice) return false;
  Engine* e = Engine::TryCurrent();
  Audio* audio = e ? e->FindService<Audio>() : nullptr;
  return audio && audio->IsPlaying(mainVoice);
}

float AudioSource::PlaybackTime() const {
  if (!IsPlaying()) return 0;
  // IsPlaying has just found the engine and service, so neither is checked again. The time is
  // measured in the clip: at pitch 2 it gains two seconds per real second.
  return static_cast<float>(Engine::Current().FindService<Audio>()->Position(mainVoice));
}

// A setting added to the class must be added here too. The clip is shared, and a voice already
// playing keeps its old clip until the next Play.
void AudioSource::CopySettingsFrom(const AudioSource& other) {
  clip = other.clip;
  mute = other.mute;
  bypassEffects = other.bypassEffects;
  bypassListenerEffects = other.bypassListenerEffects;
  bypassReverbZones = other.bypassReverbZones;
  playOnAwake = other.playOnAwake;
  loop = other.loop;
  priority = other.priority;
  volume = other.volume;
  pitch = other.pitch;
  panStereo = other.panStereo;
  spatialBlend = other.spatialBlend;
  reverbZoneMix = other.reverbZoneMix;
  dopplerLevel = other.dopplerLevel;
  spread = other.spread;
  rolloffMode = other.rolloffMode;
  minDistance = other.minDistance;
  maxDistance = other.maxDistance;
  customRolloffCurve = other.customRolloffCurve;
  spatialBlendCurve = other.spatialBlendCurve;
  spreadCurve = other.spreadCurve;
  reverbZoneMixCurve = other.reverbZoneMixCurve;
  spatialize = other.spatialize;
  spatializePostEffects = other.spatializePostEffects;
}

void AudioSource::OnEnable() {
  // Testing the clip here spares a source without one the warning in Play.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace inward
