#pragma once
// RayMainSound: one named sound of a RaySoundHandler set, with an audio source of its own that the
// handler makes the first time the sound is spawned (on its own object, named after the sound).
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace inward {

struct RayMainSound {
  std::string name;  // empty: the clip's name is taken when the handler wakes
  std::string tag;   // empty: the source object keeps the default tag
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  Ref<AudioSource> source;          // made on demand; empty again once its object is gone
  AudioMixerGroup* mixer = nullptr;  // output group
  bool playThroughScenes = false;    // keep the source object across scene loads
  bool playOnAwake = false;
  bool loop = false;
};

}  // namespace inward
