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
  bool playOnAwake = false;  // kept with the entry; a channel plays only when asked
  bool loop = false;         // set on the source at every play of the entry
  ChannelAudioRandom random;
};

}  // namespace inward
