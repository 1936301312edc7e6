#pragma once
// ChannelTable: the game scene's sound channels as data (assets/audio/channels.json), and the
// builder that makes the scene's ChannelMixer from it.
//
//   {"mixer": "Main",                                  the AudioMixer the groups live in
//    "groups": [{"name": "Effects", "parent": "", "volumeDb": 0}, ...],   made under Master
//    "defaultGroup": "Effects",                        the mixer's defaultMixer
//    "channels": [                                     in order: channel 0 first
//      {"description": "...", "extraSamples": 2, "output": "Effects",      output optional
//       "randomAll": {"volume": {"range": [lo, hi]}, "pitch": {...}},     optional, drawn every play
//       "sounds": [{"name": "hit", "clip": "hit", "volume": 1, "pitch": 1, "loop": false,
//                   "random": {"volume": {"frecuency": 0.75, "range": [lo, hi]}, "pitch": {...}}}]}]}
//
// A clip is a file of assets/sounds/ without ".wav". A random setting is activated by being
// present. Reading is lenient where the game can go on: a wrong field is logged ("CHANNEL TABLE:
// path: where: reason") and keeps its default, so the channel numbers stay where the cues expect
// them. A file that cannot be read or is not a JSON object gives an empty table (IsValid false).
#include <string>
#include <vector>

#include "toolkit/ChannelAudioRandom.h"

namespace inward {

class ChannelMixer;
class Scene;

struct ChannelTable {
  struct Group {
    std::string name;
    std::string parent;  // empty: under Master
    float volumeDb = 0;
  };
  struct Sound {
    std::string name;
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    ChannelAudioRandom random;
  };
  struct Channel {
    std::string description;
    int extraSamples = 0;
    std::string output;  // empty: the default group
    ChannelAudioRandom randomAll;
    std::vector<Sound> sounds;
  };

  std::string mixer = "Main";
  std::vector<Group> groups;
  std::string defaultGroup;
  std::vector<Channel> channels;
  // Messages logged while reading (empty for a clean file).
  std::vector<std::string> problems;

  bool IsValid() const { return !channels.empty(); }

  static ChannelTable Load(const std::string& path);
  // assets/audio/channels.json.
  static ChannelTable LoadShipped();
};

// Adds the scene's channel mixer to `scene`: a root object `objectName` with the ChannelMixer, and
// under it one object per channel in table order, each with an AudioSource (no clip, not playing
// on start) and a ChannelController filled from the table. Clips load through the Audio service;
// groups are made in the table's mixer when missing (a group of that name already there is used
// and keeps its volume). Call it from a scene builder, before the scene wakes: the mixer readies
// the channels when it wakes. Never null; an invalid table gives a mixer without channels.
ChannelMixer* BuildChannelMixer(Scene& scene, const ChannelTable& table, const std::string& objectName = "ChannelMixer");

}  // namespace inward
