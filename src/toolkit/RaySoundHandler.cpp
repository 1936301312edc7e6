/*
 * Keeps one sound handler alive across scene loads and turns its stored sound settings into audio
 * sources. Awake and, after a load, Update run Gather, which settles which handler stays, then
 * lists and spawns the sounds. Calls by sound name go through allSounds, calls by set name go
 * through sets directly. Settings live in RayMainSound and reach a source when SpawnSound applies
 * them; the group setters also write to the live source.
 */
#include "toolkit/RaySoundHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "toolkit/SceneLoads.h"

namespace inward {

namespace {

std::vector<AudioSource*> SourcesNamed(std::string_view name) {
  std::vector<AudioSource*> out;
  for (AudioSource* s : Engine::Current().FindObjectsOfType<AudioSource>()) {
    if (s->gameObject->name == name) out.push_back(s);
  }
  return out;
}

// Overwrites all five settings, so a volume set on the source alone lasts until the sound is next
// spawned or played.
void Apply(AudioSource& source, const RayMainSound& sound) {
  source.outputAudioMixerGroup = sound.mixer;
  source.clip = sound.clip;
  source.loop = sound.loop;
  source.volume = sound.volume;
  source.pitch = sound.pitch;
}

}  // namespace

// A sound can be listed more than once after scene loads, so `each` may run on it repeatedly and
// has to tolerate that.
template <class Each>
void RaySoundHandler::ForNamed(std::string_view name, Each each) {
  for (RayMainSound* s : allSounds) {
    if (s->name == name) each(*s);
  }
}

template <class Each>
void RaySoundHandler::ForSet(std::string_view setName, Each each) {
  for (RaySoundList& set : sets) {
    if (set.setName != setName) continue;
    for (RayMainSound& s : set.sounds) each(s);
  }
}

void RaySoundHandler::Awake() {
  // Recorded before gathering, so the first Update does not gather again for the same load. Asking
  // here also starts the count if nothing has asked before.
  loadsSeen = SceneLoads::Count();
  Gather();
}

void RaySoundHandler::Update() {
  const std::uint64_t loads = SceneLoads::Count();
  if (loads == loadsSeen) return;
  loadsSeen = loads;
  Gather();
}

void RaySoundHandler::Gather() {
  Engine& engine = Engine::Current();
  // Kept handlers first: the one already carried across loads stays, the new scene's goes.
  std::vector<RaySoundHandler*> found = engine.PersistentScene().FindObjectsOfType<RaySoundHandler>();
  for (RaySoundHandler* h : engine.ActiveScene().FindObjectsOfType<RaySoundHandler>()) found.push_back(h);
  // Destruction takes effect at the end of the frame, so a handler already marked may still be
  // found. Left in, it could take the first place and be kept.
  std::erase_if(found, [](RaySoundHandler* h) { return h->gameObject->IsDestroyed(); });
  sounds.assign(found.begin(), found.end());
  if (!found.empty()) engine.DontDestroyOnLoad(found[0]->gameObject);
  if (found.size() > 1) {
    engine.Destroy(found[1]->gameObject);
    // This handler's object is on its way out; going on would make sources for sounds that the
    // kept handler provides.
    if (found[1] == this) return;
  }
  for (RaySoundList& set : sets) {
    for (RayMainSound& sound : set.sounds) {
      // The name has to be filled in before the spawn, and later calls by name depend on it.
      if (sound.name.empty() && sound.clip) sound.name = sound.clip->name;
      allSounds.push_back(&sound);
      // Unforced, so a sound still playing from the last scene is not restarted, while an idle one
      // with playOnAwake starts again.
      SpawnSound(sound, false);
    }
  }
}

void RaySoundHandler::SpawnSound(RayMainSound& sound, bool forced) {
  if (AudioSource* source = sound.source.Get()) {
    // Stored changes from SetVolume and SetPitch take effect here, ahead of Play.
    Apply(*source, sound);
    if (forced || (!source->IsPlaying() && sound.playOnAwake)) source->Play();
    return;
  }
  const std::string objectName = !sound.name.empty() ? sound.name : sound.clip ? sound.clip->name : std::string();
  // The sound's source stays empty in this case, so StopSound and the group setters do not reach
  // the object that already has the name.
  if (!SourcesNamed(objectName).empty()) return;
  Engine& engine = Engine::Current();
  GameObject* object = engine.ActiveScene().CreateObject(objectName);
  if (!sound.tag.empty()) object->tag = sound.tag;
  // Made with no clip, so nothing plays before the settings are in.
  AudioSource* source = object->AddComponent<AudioSource>();
  sound.source = source;
  Apply(*source, sound);
  source->playOnAwake = sound.playOnAwake;
  // Without this the object goes with its scene, the reference empties and the next Gather makes a
  // new source.
  if (sound.playThroughScenes) engine.DontDestroyOnLoad(object);
  // The component was added before it had a clip or this flag, so the start has to be asked for
  // explicitly.
  if (sound.playOnAwake) source->Play();
}

void RaySoundHandler::PlaySound(std::string_view name) {
  ForNamed(name, [&](RayMainSound& s) { SpawnSound(s, true); });
}

void RaySoundHandler::RandomPlay(std::string_view setName) {
  for (RaySoundList& set : sets) {
    // An empty set has no index to draw, so it is passed over.
    if (set.setName != setName || set.sounds.empty()) continue;
    const int pick = Engine::Current().random.Range(0, static_cast<int>(set.sounds.size()));
    // Played by name, so sounds with the same name in other sets play too.
    PlaySound(set.sounds[static_cast<std::size_t>(pick)].name);
  }
}

void RaySoundHandler::SetVolume(std::string_view name, float volume) {
  ForNamed(name, [&](RayMainSound& s) { s.volume = volume; });
}

void RaySoundHandler::SetVolumeInside(std::string_view name, float volume) { SetVolume(name, volume); }

void RaySoundHandler::SetPitch(std::string_view name, float pitch) {
  ForNamed(name, [&](RayMainSound& s) { s.pitch = pitch; });
}

void RaySoundHandler::StopSound(std::string_view name) {
  ForNamed(name, [&](RayMainSound& s) {
    if (AudioSource* source = s.source.Get()) source->Stop();
  });
}

void RaySoundHandler::StopSoundGroup(std::string_view setName) {
  ForSet(setName, [&](RayMainSound& s) {
    if (AudioSource* source = s.source.Get()) source->Stop();
  });
}

void RaySoundHandler::ConfigureVolumeSet(std::string_view setName, float volume) {
  ForSet(setName, [&](RayMainSound& s) { s.volume = volume; });
}

void RaySoundHandler::SetVolumeOfGroup(std::string_view setName, float volume) {
  ForSet(setName, [&](RayMainSound& s) {
    s.volume = volume;
    if (AudioSource* source = s.source.Get()) source->volume = volume;
  });
}

void RaySoundHandler::SetPitchOfGroup(std::string_view setName, float pitch) {
  ForSet(setName, [&](RayMainSound& s) {
    s.pitch = pitch;
    if (AudioSource* source = s.source.Get()) source->pitch = pitch;
  });
}

void RaySoundHandler::SetLoopGroup(std::string_view setName, bool loop) {
  ForSet(setName, [&](RayMainSound& s) {
    s.loop = loop;
    if (AudioSource* source = s.source.Get()) source->loop = loop;
  });
}

void RaySoundHandler::SetVolumeAll(std::string_view name, float volume) {
  SetVolume(name, volume);
  // Reaches sources that this handler holds no reference to, such as an object that already had
  // the name.
  SetVolumeOfTag(name, volume, gameObject->tag);
}

void RaySoundHandler::SetVolumeOfTag(std::string_view name, float volume, std::string_view tag) {
  for (AudioSource* s : SourcesNamed(name)) {
    if (s->gameObject->CompareTag(tag)) s->volume = volume;
  }
}

void RaySoundHandler::CleanSoundsOfTag(int maxAmmount, std::string_view tag) {
  Engine& engine = Engine::Current();
  // Kept objects live in the persistent scene, so both scenes count toward the limit.
  std::vector<GameObject*> tagged = engine.ActiveScene().FindObjectsWithTag(tag);
  for (GameObject* o : engine.PersistentScene().FindObjectsWithTag(tag)) tagged.push_back(o);
  // All or nothing: with a limit of 3, three objects stay, but a fourth makes all four go, whether
  // or not they carry a sound.
  if (static_cast<int>(tagged.size()) <= maxAmmount) return;
  for (GameObject* o : tagged) engine.Destroy(o);
}

}  // namespace inward
