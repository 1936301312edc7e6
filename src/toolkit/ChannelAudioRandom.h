#pragma once
// ChannelAudioRandom: the random volume and pitch of a channel entry, or of a whole channel
// (ChannelController::randomAllOverwrite).
#include "toolkit/ChannelAudioRandomInside.h"

namespace inward {

struct ChannelAudioRandom {
  ChannelAudioRandomInside volume;
  ChannelAudioRandomInside pitch;
};

}  // namespace inward
