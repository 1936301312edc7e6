#pragma once
// ParticlesPlayer: keeps, for each effect, a fixed number of copies of its particle effect and
// plays them in turn where they are asked for. It sits at slot 4 of the scene table; the entry's
// position in `prefabs` is the effect index callers use:
//   0 ball retired, 1-4 game over (1 not placed, 2-4 places 1-3), 5 ball contact, 6 brick broken,
//   7 gravity brick, 8 explosive brick.
//
// At creation (Awake: fill `prefabs` before the object joins the scene, as a scene builder or a
// detached build does), every entry in order: its prefab is activated; with instances > 0 a group
// "Group-<groups made so far>-<prefab name>" becomes the player's next child and gets the copies:
// the prefab itself, then clones of it with their particle systems stopped. An entry with 0
// instances makes no group and shifts the groups of the entries after it (logged).
//
// Every operation takes the next copy of the effect, stop and clear included: if `current` has
// reached `instances` it goes back to 0; the copy is child `current` of group `index`; then
// `current` goes up by one. An index without a group, or a group without that copy, is logged
// and does nothing (the turn still advances when the entry exists).
#include <string>
#include <vector>

#include "game/EffectsRole.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"
#include "shooting/ParticleInstances.h"

namespace inward {

class Scene;

class ParticlesPlayer : public Component, public EffectsRole {
public:
  std::vector<ParticleInstances> prefabs{ParticleInstances{}};

  void PlayAndPosition(int index, Vector3 position) override;
  void PlayAndPosition_2(int index, Vector2 position, float z);
  // Effect 6 takes the broken brick's colour: tinted emitters of the copy take `color`.
  void PlayAndPosition(int index, Vector3 position, Color color);
  // Contact sparks fly along the contact normal: the copy is turned so its up is `normal`.
  void PlayAndPositionAlong(int index, Vector3 position, Vector2 normal);
  void PlayOnly(int index);
  void StopOnly(int index);
  void ClearOnly(int index);
  void PositionOnly(int index, Vector3 position);

  // The next copy of effect `index` (advancing its turn); null (logged) when there is none.
  GameObject* TakeNext(int index);

  // The game's effects from `path` (assets/effects/particles.json by default). Effects 0..8 always
  // come back: an effect missing from the file is a small white puff instead (logged).
  static std::vector<ParticleEffect> LoadGameEffects(const std::string& path = {});
  static constexpr int gameEffectCount = 9;
  // A player object with one effect object per effect (`instances[i]` copies, 1 when missing),
  // added to `scene` under `parent`.
  static ParticlesPlayer* Build(Scene& scene, const std::vector<ParticleEffect>& effects,
                                const std::vector<int>& instances, GameObject* parent = nullptr);

protected:
  void Awake() override;

private:
  static void Play(GameObject* copy);
};

}  // namespace inward
