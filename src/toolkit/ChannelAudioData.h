#pragma once
// ChannelAudioData: one numbered sound of a channel. The channel puts it on its next source when
// it plays (ChannelController::PlaySound).
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "toolkit/ChannelAudioRandom.h"

namespace inward {

struct ChannelAudioData {
  std::string name;
  std::shared_ptr<AudioClip> clip;  // null: the source keeps the clip it has
  float volume = 1;
  float pitch = 1;
  // Kept with the entry; a channel sets only clip, volume and pitch on its source.
  bool playOnAwake = false;
  bool loop = false;
  ChannelAudioRandom random;
};

}  // namespace inward
