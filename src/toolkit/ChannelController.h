#pragma once
// ChannelController: one numbered channel of the ChannelMixer. It owns a few audio sources on its
// own object and a numbered list of sounds, and plays each sound on the next source in turn, so a
// quick run of plays overlaps instead of cutting itself off.
//
//   Ready(group)      once, by the mixer at its creation: the object's AudioSource first, then
//                     `extraSamples` more added beside it as copies of the first; all to the group
//   PlaySound(i)      sounds[i] on source `multi`, then `multi` moves on (wrapping to 0)
//   Quiet()           stops every source
//   ChangingMixer(g)  every source to group g from now on
//
// Before Ready the channel has no sources: PlaySound and the rest do nothing.
#include <string>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "toolkit/ChannelAudioData.h"
#include "toolkit/ChannelAudioRandom.h"

namespace inward {

class ChannelController : public Component {
public:
  int extraSamples = 0;                  // sources beyond the first
  ChannelAudioRandom randomAllOverwrite;  // when activated, drawn on every play, whatever the entry says
  std::string description;
  AudioMixerGroup* outputMixer = nullptr;  // null: the mixer's default group
  std::vector<ChannelAudioData> sounds{ChannelAudioData{}};
  std::vector<Ref<AudioSource>> allSources;  // built by Ready
  int multi = 0;                             // the next source to use

  // Builds `allSources` (extraSamples + 1 of them; a channel object without an AudioSource gets one
  // with default settings) and routes them to `outputMixer`, else to `defaultMixer`. A second call
  // keeps the sources and only routes them again.
  void Ready(AudioMixerGroup* defaultMixer);
  // Plays `sounds[sound]`. An index outside `sounds` is the caller's fault: logged, nothing plays.
  void PlaySound(int sound);
  void Quiet();
  void ChangingMixer(AudioMixerGroup* mix);

  // Puts `entry` on `source` as a play does: the entry's volume and pitch, each possibly replaced
  // by a draw of the engine's random source (the entry's own random when a draw in [0, 1] falls
  // below its `frecuency`, then the channel override always), the entry's clip (a null clip keeps
  // the source's) and its `loop`.
  void ConfigureSource(AudioSource& source, const ChannelAudioData& entry) const;
};

}  // namespace inward
