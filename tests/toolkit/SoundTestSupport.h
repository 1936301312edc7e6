#pragma once
// Small fixtures for the sound toolkit tests: a headless engine (silent backend), named clips and
// an output group.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace inward::soundtest {

// A quarter-second clip; the name tells which one a source holds.
inline std::shared_ptr<AudioClip> Clip(const std::string& name) {
  return AudioClip::FromSamples(name, std::vector<float>(2000, 0.25f), 8000);
}

inline AudioMixerGroup* Group(const std::string& name) { return Audio::Current().Mixer("Test").AddGroup(name); }

// Names of the clips the sources hold ("-" for none), in order: what a run of plays left behind.
inline std::string ClipsOf(const std::vector<AudioSource*>& sources) {
  std::string out;
  for (AudioSource* s : sources) out += (out.empty() ? "" : " ") + (s->clip ? s->clip->name : std::string("-"));
  return out;
}

}  // namespace inward::soundtest
