/*
 * Readies a set of sound channels at creation and clears away the duplicate object that a later
 * scene load brings. Awake decides whether this mixer is the kept one; Update compares load counts
 * and searches the scene only when the count has moved.
 */
#include "toolkit/ChannelMixer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "toolkit/SceneLoads.h"

namespace inward {

namespace {

// The mixer already kept under "_" + `name`, if any (not `self`).
ChannelMixer* KeptMixerNamed(const std::string& name, const ChannelMixer* self) {
  for (ChannelMixer* m : Engine::Current().PersistentScene().FindObjectsOfType<ChannelMixer>(true)) {
    if (m != self && m->dontDestroy && !m->gameObject->IsDestroyed() && m->gameObject->name == "_" + name) return m;
  }
  return nullptr;
}

}  // namespace

ChannelController* ChannelMixer::Channel(int index) const {
  if (index < 0 || index >= static_cast<int>(channels.size()) || !channels[static_cast<std::size_t>(index)]) {
    Debug::LogError("CHANNEL MIXER " + gameObject->name + " HAS NO CHANNEL " + std::to_string(index));
    return nullptr;
  }
  return channels[static_cast<std::size_t>(index)].Get();
}

void ChannelMixer::Awake() {
  loadsSeen = SceneLoads::Count();
  // Tested before the rename: a mixer named "Sfx" looks for a kept "_Sfx".
  if (dontDestroy && !KeptMixerNamed(gameObject->name, this)) {
    Engine::Current().DontDestroyOnLoad(gameObject);
    dontDestroyName = gameObject->name;
    gameObject->name = "_" + dontDestroyName;
    kept = true;
  }
  if (!defaultMixer) {
    Debug::LogError("Default Mixer Cannot Be Empty");
    return;
  }
  for (const auto& channel : channels) {
    if (ChannelController* c = channel.Get()) c->Ready(defaultMixer);
  }
}

void ChannelMixer::Update() {
  if (!kept) return;
  const std::uint64_t loads = SceneLoads::Count();
  if (loads == loadsSeen) return;
  loadsSeen = loads;
  // The kept object was renamed in Awake, so a search for the old name does not find it. Several
  // loads between two updates lead to one search.
  if (GameObject* copy = Engine::Current().ActiveScene().FindObjectByName(dontDestroyName, true)) {
    Engine::Current().Destroy(copy);
  }
}

}  // namespace inward
