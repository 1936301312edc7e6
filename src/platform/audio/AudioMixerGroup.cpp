#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace inward {

void AudioMixerGroup::SetVolumeDecibels(float dB) {
  // NaN would poison every gain below this group; treat it as silence.
  volumeDecibels = std::isnan(dB) ? AudioMixer::silentDecibels : std::clamp(dB, AudioMixer::silentDecibels, AudioMixer::maxDecibels);
}

float AudioMixerGroup::Gain() const {
  float gain = 1;
  for (const AudioMixerGroup* g = this; g; g = g->parent) gain *= AudioMixer::DecibelsToGain(g->volumeDecibels);
  return gain;
}

}  // namespace inward
