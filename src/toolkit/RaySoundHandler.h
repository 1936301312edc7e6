#pragma once
// RaySoundHandler: named sounds in named sets, each with an audio source of its own made on
// demand. One handler is kept across scene loads: the first found (kept ones before the new
// scene's); a second one found is destroyed, and a handler that finds itself second does nothing
// more. At creation and after every scene load the kept handler walks its sets: every sound gets
// its clip's name when it has none, is listed in `allSounds` and is spawned (SpawnSound(s, false)).
// `allSounds` gains a further listing of each sound after every load (the same sound again, so a
// play by name still reaches one source).
//
// Names match the objects the sources live on: a sound whose name some audio source object of the
// scene already has gets no source of its own when spawned.
//
// `allSounds` points into `sets`: give the sets their sounds before the handler wakes and do not add
// or remove sounds afterwards.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "toolkit/RayMainSound.h"
#include "toolkit/RaySoundList.h"

namespace inward {

class RaySoundHandler : public Component {
public:
  std::vector<RaySoundList> sets;
  std::vector<RayMainSound*> allSounds;         // filled at creation (and after every load)
  std::vector<Ref<RaySoundHandler>> sounds;     // the handlers found in the scene at the last look

  // Spawns (forced, so it restarts) every listed sound with this name.
  void PlaySound(std::string_view name);
  // PlaySound of a sound drawn uniformly (engine random source) from each set of that name.
  void RandomPlay(std::string_view setName);
  // Stored values of every sound with that name; they apply at its next play.
  void SetVolume(std::string_view name, float volume);
  void SetVolumeInside(std::string_view name, float volume);
  void SetPitch(std::string_view name, float pitch);
  void StopSound(std::string_view name);
  void StopSoundGroup(std::string_view setName);
  // Stored volume of every sound of the named sets.
  void ConfigureVolumeSet(std::string_view setName, float volume);
  // Stored value and the live source's value, for every sound of the named sets.
  void SetVolumeOfGroup(std::string_view setName, float volume);
  void SetPitchOfGroup(std::string_view setName, float pitch);
  void SetLoopGroup(std::string_view setName, bool loop);
  // Stored volume of the sounds with that name, and the volume of every audio source in the scene
  // on an object of that name carrying this handler's own tag.
  void SetVolumeAll(std::string_view name, float volume);
  // The volume of every audio source in the scene on an object of that name and tag.
  void SetVolumeOfTag(std::string_view name, float volume, std::string_view tag);
  // When more than `maxAmmount` objects carry `tag`, destroys all of them (end of frame).
  void CleanSoundsOfTag(int maxAmmount, std::string_view tag);  // sic: the game's own spelling

  // No source yet: makes one (see the class note) and plays it when `playOnAwake`. A source: takes
  // the sound's settings again and plays it when `forced`, or when it is idle and `playOnAwake`.
  void SpawnSound(RayMainSound& sound, bool forced);

protected:
  void Awake() override;
  void Update() override;

private:
  void Gather();
  template <class Each>
  void ForNamed(std::string_view name, Each each);
  template <class Each>
  void ForSet(std::string_view setName, Each each);

  std::uint64_t loadsSeen = 0;
};

}  // namespace inward
