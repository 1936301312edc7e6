/*
 * Turns a JSON sound table into a checked ChannelTable and builds the mixer object, its channels
 * and their audio groups from it. Load reads the groups first, because the default group and each
 * channel's output are checked against them. Problems are collected through Reader while reading
 * goes on with a fallback; only an unreadable file, a root that is no object or a missing channel
 * list ends it early. Channel and sound numbers are array positions, which both Load and
 * BuildChannelMixer preserve.
 */
#include "toolkit/ChannelTable.h"

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "toolkit/ChannelController.h"
#include "toolkit/ChannelMixer.h"

namespace inward {

namespace {

using json = nlohmann::json;

constexpr std::size_t maxTableBytes = 256 * 1024;
// Counted in nested objects and arrays, the deepest path Load reads has 8 levels: root, channels,
// channel, sounds, sound, random, volume or pitch, range. Nesting the format any deeper needs a
// higher limit.
constexpr int maxTableDepth = 8;
constexpr int maxExtraSamples = 16;

// Holds references only, so the path and the table must outlive it. Each problem is logged and
// also added to the table, in the order found.
struct Reader {
  const std::string& path;
  ChannelTable& table;

  void Problem(const std::string& where, const std::string& reason) {
    std::string message = "CHANNEL TABLE: " + path + ": " + where + ": " + reason;
    Debug::LogError(message);
    table.problems.push_back(std::move(message));
  }

  // The number at `key` within [lo, hi], or `fallback` (logged when present but wrong).
  float Number(const json& o, const char* key, const std::string& where, float fallback, float lo, float hi) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    // The value is compared as a double, before it is narrowed to float. The bound 0.01f is
    // slightly below 0.01, so a written 0.01 still passes as the lowest pitch.
    if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
      Problem(where + "." + key, "must be a number from " + Trim(lo) + " to " + Trim(hi));
      return fallback;
    }
    return it->get<float>();
  }
  bool Bool(const json& o, const char* key, const std::string& where, bool fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_boolean()) {
      Problem(where + "." + key, "must be true or false");
      return fallback;
    }
    return it->get<bool>();
  }
  std::string Text(const json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (!it->is_string()) {
      Problem(where + "." + key, "must be a text");
      return {};
    }
    return it->get<std::string>();
  }
  // Shortens a bound for messages: "0.010000" becomes "0.01", and "20.000000" becomes "20." and
  // then "20". The decimal point stops the erasing, so the zero of 20 itself survives.
  static std::string Trim(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  ChannelAudioRandomInside Inside(const json& o, const char* key, const std::string& where, float lo, float hi) {
    ChannelAudioRandomInside r;
    auto it = o.find(key);
    if (it == o.end()) return r;
    const std::string at = where + "." + key;
    if (!it->is_object()) {
      Problem(at, "must be an object");
      return r;
    }
    // A wrong chance only falls back to 0.75, while a missing or wrong range leaves the setting
    // off, since activated is set last, after every check on the range.
    r.frecuency = Number(*it, "frecuency", at, 0.75f, 0, 1);
    auto range = it->find("range");
    if (range == it->end() || !range->is_array() || range->size() != 2 || !(*range)[0].is_number() || !(*range)[1].is_number()) {
      Problem(at + ".range", "must be two numbers [low, high]");
      return r;
    }
    const float a = (*range)[0].get<float>(), b = (*range)[1].get<float>();
    // Equal bounds are accepted and give a fixed value: [0.5, 0.5] draws 0.5.
    if (!(a >= lo && b <= hi && a <= b)) {
      Problem(at + ".range", "must rise from " + Trim(lo) + " to " + Trim(hi));
      return r;
    }
    r.random = {a, b};
    r.activated = true;
    return r;
  }
  ChannelAudioRandom RandomOf(const json& o, const char* key, const std::string& where) {
    ChannelAudioRandom r;
    auto it = o.find(key);
    if (it == o.end()) return r;
    if (!it->is_object()) {
      Problem(where + "." + key, "must be an object");
      return r;
    }
    r.volume = Inside(*it, "volume", where + "." + key, 0, 1);
    r.pitch = Inside(*it, "pitch", where + "." + key, 0.01f, 3);
    return r;
  }
};

bool HasGroup(const ChannelTable& t, const std::string& name) {
  for (const auto& g : t.groups) {
    if (g.name == name) return true;
  }
  return false;
}

}  // namespace

ChannelTable ChannelTable::LoadShipped() { return Load(AssetsFolder() + "/audio/channels.json"); }

ChannelTable ChannelTable::Load(const std::string& path) {
  ChannelTable t;
  Reader r{path, t};
  std::optional<std::string> text = Files::ReadText(path);
  if (!text) {
    r.Problem("file", "cannot be read");
    return t;
  }
  std::string error;
  std::optional<json> parsed = ParseBoundedJson(*text, maxTableBytes, maxTableDepth, &error);
  if (!parsed || !parsed->is_object()) {
    r.Problem("file", parsed ? "not a JSON object" : error);
    return t;
  }
  const json& root = *parsed;
  // A missing, empty or wrongly typed name leaves the table's initial mixer name in place.
  if (root.contains("mixer")) {
    std::string m = r.Text(root, "mixer", "table");
    if (!m.empty()) t.mixer = m;
  }
  if (auto g = root.find("groups"); g != root.end()) {
    if (!g->is_array()) {
      r.Problem("groups", "must be an array");
    } else {
      for (std::size_t i = 0; i < g->size(); ++i) {
        const std::string where = "groups[" + std::to_string(i) + "]";
        const json& o = (*g)[i];
        if (!o.is_object()) {
          r.Problem(where, "must be an object");
          continue;
        }
        // Braces evaluate their items from left to right, so problems are reported in the order
        // name, parent, volumeDb.
        Group group{r.Text(o, "name", where), r.Text(o, "parent", where), r.Number(o, "volumeDb", where, 0, -80, 20)};
        // Groups are referred to by name, not by number, so a rejected one can be dropped without
        // leaving a gap. Later entries that name it are then treated as naming an unlisted group.
        if (group.name.empty() || HasGroup(t, group.name)) {
          r.Problem(where + ".name", "must be a new, non-empty name");
          continue;
        }
        // Only groups accepted so far can match, so a parent always stands before its children and
        // neither a self-reference nor a cycle can get in.
        if (!group.parent.empty() && !HasGroup(t, group.parent)) {
          r.Problem(where + ".parent", "names no group listed before it; put under Master");
          group.parent.clear();
        }
        t.groups.push_back(std::move(group));
      }
    }
  }
  t.defaultGroup = r.Text(root, "defaultGroup", "table");
  if (!t.defaultGroup.empty() && !HasGroup(t, t.defaultGroup)) {
    r.Problem("defaultGroup", "names no listed group; using Master");
    t.defaultGroup.clear();
  }
  auto channels = root.find("channels");
  // The groups and default group read so far stay in the returned table, which then has no
  // channels.
  if (channels == root.end() || !channels->is_array() || channels->empty()) {
    r.Problem("channels", "must be a non-empty array");
    return t;
  }
  for (std::size_t c = 0; c < channels->size(); ++c) {
    const std::string where = "channels[" + std::to_string(c) + "]";
    const json& o = (*channels)[c];
    Channel channel;
    if (!o.is_object()) {
      r.Problem(where, "must be an object");
      t.channels.push_back(std::move(channel));  // kept empty, so later channels keep their numbers
      continue;
    }
    channel.description = r.Text(o, "description", where);
    // The cast drops a fraction: 2.7 gives 2 extra sources.
    channel.extraSamples = static_cast<int>(r.Number(o, "extraSamples", where, 0, 0, maxExtraSamples));
    channel.output = r.Text(o, "output", where);
    if (!channel.output.empty() && !HasGroup(t, channel.output)) {
      r.Problem(where + ".output", "names no listed group; using the default");
      channel.output.clear();
    }
    channel.randomAll = r.RandomOf(o, "randomAll", where);
    auto sounds = o.find("sounds");
    if (sounds == o.end() || !sounds->is_array()) {
      r.Problem(where + ".sounds", "must be an array");
    } else {
      for (std::size_t s = 0; s < sounds->size(); ++s) {
        const std::string at = where + ".sounds[" + std::to_string(s) + "]";
        const json& so = (*sounds)[s];
        Sound sound;
        if (!so.is_object()) {
          r.Problem(at, "must be an object");
        } else {
          sound.name = r.Text(so, "name", at);
          sound.clip = r.Text(so, "clip", at);
          if (sound.clip.empty()) r.Problem(at + ".clip", "missing: the sound stays silent");
          sound.volume = r.Number(so, "volume", at, 1, 0, 1);
          sound.pitch = r.Number(so, "pitch", at, 1, 0.01f, 3);
          sound.loop = r.Bool(so, "loop", at, false);
          sound.playOnAwake = r.Bool(so, "playOnAwake", at, false);
          sound.random = r.RandomOf(so, "random", at);
        }
        channel.sounds.push_back(std::move(sound));  // a bad entry keeps its number too
      }
    }
    t.channels.push_back(std::move(channel));
  }
  return t;
}

ChannelMixer* BuildChannelMixer(Scene& scene, const ChannelTable& table, const std::string& objectName) {
  Audio& audio = Audio::Current();
  AudioMixer& mixer = audio.Mixer(table.mixer);
  // Relies on parents being listed before their children, as Load ensures; a table filled by hand
  // needs the same order for FindGroup to find the parent.
  for (const auto& g : table.groups) {
    // A group the mixer already has is left alone, so building again on the same mixer does not
    // reset its volume.
    if (mixer.FindGroup(g.name)) continue;
    AudioMixerGroup* group = mixer.AddGroup(g.name, g.parent.empty() ? nullptr : mixer.FindGroup(g.parent));
    group->SetVolumeDecibels(g.volumeDb);
  }
  // An empty name gives null, which a channel's outputMixer takes to mean the default group. The
  // default itself must not be null, so an empty defaultGroup is turned into Master below.
  auto groupNamed = [&](const std::string& name) { return name.empty() ? nullptr : mixer.FindGroup(name); };

  GameObject* root = scene.CreateObject(objectName);
  // ChannelMixer::Awake reads defaultMixer and channels, which are filled in only after the
  // component is added, so it must not run until this function has finished with them.
  auto* channelMixer = root->AddComponent<ChannelMixer>();
  channelMixer->defaultMixer = table.defaultGroup.empty() ? mixer.Master() : groupNamed(table.defaultGroup);
  for (std::size_t c = 0; c < table.channels.size(); ++c) {
    const ChannelTable::Channel& ct = table.channels[c];
    GameObject* object = scene.CreateObject("Channel " + std::to_string(c), root);
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;  // copied to the extra sources: nothing sounds when the scene starts
    auto* channel = object->AddComponent<ChannelController>();
    channel->extraSamples = ct.extraSamples;
    channel->description = ct.description;
    channel->outputMixer = groupNamed(ct.output);
    channel->randomAllOverwrite = ct.randomAll;
    // A new ChannelController starts with one blank sound; if it stayed, table sound 0 would be
    // played as number 1.
    channel->sounds.clear();
    for (const auto& st : ct.sounds) {
      ChannelAudioData entry;
      entry.name = st.name;
      // The table holds the bare name: "hit" loads "sounds/hit.wav". An empty name leaves the clip
      // null, and a play then does not change the clip on the source.
      if (!st.clip.empty()) entry.clip = audio.LoadClip("sounds/" + st.clip + ".wav");
      entry.volume = st.volume;
      entry.pitch = st.pitch;
      entry.loop = st.loop;
      entry.playOnAwake = st.playOnAwake;
      entry.random = st.random;
      channel->sounds.push_back(std::move(entry));
    }
    // Added in table order, so channels[3] of the table is channel 3 of the mixer.
    channelMixer->channels.push_back(channel);
  }
  return channelMixer;
}

}  // namespace inward
