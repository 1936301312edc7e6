#pragma once
// ChannelMixer: the game's numbered sound channels (ChannelController), readied once when the
// mixer is created. Every cue is a channel number and a sound number:
//   REF.Target<ChannelMixer>(8)->channels[1]->PlaySound(0);   // a ball hits a brick
//
// Creation (Awake): with `dontDestroy` the object is kept across scene loads (it must be a root),
// its name noted in `dontDestroyName` and the object renamed "_" + that name. Without a
// `defaultMixer` it logs "Default Mixer Cannot Be Empty" and leaves every channel unprepared;
// otherwise every channel is readied on it.
// After every later scene load a kept mixer destroys the object of the new scene named
// `dontDestroyName`: the copy of itself that the new scene brought. That copy wakes before the
// kept one hears of the load, so a mixer that wakes while a kept mixer of its name ("_" + name)
// exists takes itself for that copy and stays in its scene under its own name, to be found.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "toolkit/ChannelController.h"

namespace inward {

class ChannelMixer : public Component {
public:
  AudioMixerGroup* defaultMixer = nullptr;  // required
  bool dontDestroy = false;
  std::vector<Ref<ChannelController>> channels;
  std::string dontDestroyName;  // set at creation when kept

  // Channel `index`, or null (logged) when there is none: a cue names a channel the table lacks.
  ChannelController* Channel(int index) const;

protected:
  void Awake() override;
  void Update() override;

private:
  // Scene loads seen when last looked (SceneLoads::Count).
  std::uint64_t loadsSeen = 0;
  bool kept = false;
};

}  // namespace inward
