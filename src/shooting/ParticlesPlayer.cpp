/*
 * Effects travel from data to screen in three stages. LoadGameEffects reads the descriptions and
 * fills gaps with puffs, Build turns each into an effect object under a detached player, and
 * Awake, once the scene adopts that player, sorts the objects into groups and clones the extra
 * copies. From then on the public calls go through TakeNext, which advances the entry's `current`
 * and returns a copy to move, tint, play, stop or clear. Reusing copies in turn means no objects
 * are created during play.
 */
#include "shooting/ParticlesPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "platform/render/ParticleEffectFile.h"

namespace inward {
namespace {

// A null copy gives an empty list, so PlayOnly, StopOnly and ClearOnly can pass on the result of
// TakeNext without testing it.
std::vector<ParticleSystem*> SystemsOf(GameObject* copy) {
  std::vector<ParticleSystem*> out;
  if (copy) copy->GetComponentsInChildren<ParticleSystem>(out, /*includeInactive=*/true);
  return out;
}

// A copy of an effect object: its place, its particle systems' settings and its children, made
// under `parent`. Effect objects hold nothing else that plays.
GameObject* CloneEffect(const GameObject& source, GameObject* parent) {
  GameObject* copy = parent->CreateChild(source.name);
  copy->tag = source.tag;
  copy->layer = source.layer;
  copy->transform.SetLocalPosition(source.transform.LocalPosition());
  copy->transform.SetLocalEulerAngles(source.transform.LocalEulerAngles());
  copy->transform.SetLocalScale(source.transform.LocalScale());
  // Settings are copied field by field, so a new setting of ParticleSystem that clones should
  // share must be added here.
  for (ParticleSystem* from : source.GetComponents<ParticleSystem>()) {
    auto* to = copy->AddComponent<ParticleSystem>();
    to->effect = from->effect;
    to->tint = from->tint;
    to->material = from->material;
    to->fixedSeed = from->fixedSeed;
    to->sortingOrder = from->sortingOrder;
  }
  // Recursion rebuilds the whole tree below the source, and a part that is inactive there becomes
  // inactive in the copy too.
  for (const auto& child : source.Children()) CloneEffect(*child, copy);
  if (!source.ActiveSelf()) copy->SetActive(false);
  return copy;
}

// Shown for an effect the file does not give: small enough not to mislead, visible enough to notice.
ParticleEffect Puff(int index) {
  ParticleEffect fx;
  fx.name = "Effect" + std::to_string(index);
  fx.duration = 0.4f;
  fx.maxParticles = 16;
  ParticleEmitter& e = fx.emitters.emplace_back();
  e.burstCount = 8;
  e.lifetime = {0.25f, 0.4f};
  e.speed = {0.5f, 1.2f};
  e.drag = 4;
  e.startSize = {0.1f, 0.15f};
  e.sizeAtEnd = 1.6f;
  // Tinted, so a puff standing in for the brick effect still takes the colour given to
  // PlayAndPosition.
  e.tinted = true;
  e.startColor = e.startColorAlt = {1, 1, 1, 0.8f};
  e.endColor = {1, 1, 1, 0};
  return fx;
}

}  // namespace

void ParticlesPlayer::Awake() {
  int groups = 0;
  for (std::size_t i = 0; i < prefabs.size(); ++i) {
    ParticleInstances& entry = prefabs[i];
    GameObject* prefab = entry.prefab;
    if (!prefab) {
      Debug::LogError("PARTICLES PLAYER: ENTRY " + std::to_string(i) + " (" + entry.name + ") HAS NO PREFAB");
      continue;
    }
    if (!prefab->ActiveSelf()) prefab->SetActive(true);
    if (entry.instances <= 0) {
      Debug::LogWarning("PARTICLES PLAYER: ENTRY " + std::to_string(i) + " (" + entry.name +
                        ") HAS NO INSTANCES; THE EFFECTS AFTER IT MOVE DOWN ONE INDEX");
      continue;
    }
    // TakeNext finds a group by its child position, so the player should have no other children
    // before these groups are made.
    GameObject* group = gameObject->CreateChild("Group-" + std::to_string(groups++) + "-" + prefab->name);
    prefab->SetParent(group, /*worldPositionStays=*/true);
    // Counting starts at 1 because the prefab itself is copy 0: with 3 instances, two clones are
    // added.
    for (int k = 1; k < entry.instances; ++k) {
      GameObject* copy = CloneEffect(*prefab, group);
      for (ParticleSystem* ps : SystemsOf(copy)) ps->Stop();
    }
  }
}

GameObject* ParticlesPlayer::TakeNext(int index) {
  if (index < 0 || index >= static_cast<int>(prefabs.size())) {
    Debug::LogError("PARTICLES PLAYER: NO EFFECT " + std::to_string(index));
    return nullptr;
  }
  ParticleInstances& entry = prefabs[static_cast<std::size_t>(index)];
  // With 3 instances the calls return copies 0, 1, 2; `current` is then 3 and the fourth call
  // wraps to copy 0. A copy still playing is taken again when its turn comes.
  if (entry.current == entry.instances) entry.current = 0;
  const int which = entry.current++;
  GameObject* group = gameObject->Child(index);
  GameObject* copy = group ? group->Child(which) : nullptr;
  if (!copy) Debug::LogError("PARTICLES PLAYER: EFFECT " + std::to_string(index) + " HAS NO COPY " + std::to_string(which));
  return copy;
}

void ParticlesPlayer::Play(GameObject* copy) {
  for (ParticleSystem* ps : SystemsOf(copy)) ps->Play();
}

void ParticlesPlayer::PlayAndPosition(int index, Vector3 position) {
  GameObject* copy = TakeNext(index);
  if (!copy) return;
  copy->transform.SetPosition(position);
  Play(copy);
}

void ParticlesPlayer::PlayAndPosition_2(int index, Vector2 position, float z) {
  PlayAndPosition(index, Vector3{position.x, position.y, z});
}

void ParticlesPlayer::PlayAndPosition(int index, Vector3 position, Color color) {
  GameObject* copy = TakeNext(index);
  if (!copy) return;
  copy->transform.SetPosition(position);
  for (ParticleSystem* ps : SystemsOf(copy)) {
    // The tint is set before playing so that it applies from the start of this run. It stays on
    // the copy afterwards, as the plain Play does not reset it.
    ps->tint = color;
    ps->Play();
  }
}

void ParticlesPlayer::PlayAndPositionAlong(int index, Vector3 position, Vector2 normal) {
  GameObject* copy = TakeNext(index);
  if (!copy) return;
  copy->transform.SetPosition(position);
  // The angle is measured from +x, while the copy's up is +y, hence the 90 degrees: normal (0, 1)
  // gives 0 and normal (1, 0) gives -90. A normal of almost no length has no direction, so the
  // copy keeps the rotation of its last use.
  if (normal.SqrMagnitude() > 1e-10f) copy->transform.SetRotation(std::atan2(normal.y, normal.x) * Mathf::Rad2Deg - 90.f);
  Play(copy);
}

void ParticlesPlayer::PlayOnly(int index) { Play(TakeNext(index)); }

void ParticlesPlayer::StopOnly(int index) {
  for (ParticleSystem* ps : SystemsOf(TakeNext(index))) ps->Stop();
}

void ParticlesPlayer::ClearOnly(int index) {
  for (ParticleSystem* ps : SystemsOf(TakeNext(index))) ps->Clear();
}

void ParticlesPlayer::PositionOnly(int index, Vector3 position) {
  if (GameObject* copy = TakeNext(index)) copy->transform.SetPosition(position);
}

std::vector<ParticleEffect> ParticlesPlayer::LoadGameEffects(const std::string& path) {
  const std::string file = path.empty() ? AssetsFolder() + "/effects/particles.json" : path;
  std::vector<ParticleEffect> effects = ParticleEffectFile::Load(file);
  // Surplus effects are cut and missing ones appended, so the list has nine entries either way: a
  // file with 7 gets puffs at 7 and 8.
  if (effects.size() > static_cast<std::size_t>(gameEffectCount)) effects.resize(gameEffectCount);
  for (int i = static_cast<int>(effects.size()); i < gameEffectCount; ++i) {
    Debug::LogWarning("PARTICLE EFFECTS: " + file + ": effect " + std::to_string(i) + " missing; a plain puff instead");
    effects.push_back(Puff(i));
  }
  return effects;
}

ParticlesPlayer* ParticlesPlayer::Build(Scene& scene, const std::vector<ParticleEffect>& effects,
                                        const std::vector<int>& instances, GameObject* parent) {
  // Built detached, so the player's Awake sees its entries filled.
  auto root = std::make_unique<GameObject>("ParticlesPlayer");
  std::vector<ParticleInstances> entries;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    GameObject* o = root->CreateChild(effects[i].name.empty() ? "Effect" + std::to_string(i) : effects[i].name);
    o->AddComponent<ParticleSystem>()->effect = effects[i];
    // The object's own name is used, which already includes the fallback for unnamed effects.
    entries.push_back({o->name, o, i < instances.size() ? instances[i] : 1, 0});
  }
  auto* player = root->AddComponent<ParticlesPlayer>();
  player->prefabs = std::move(entries);
  // Ownership passes to the scene here; the caller receives a plain pointer and must not delete
  // it.
  scene.Adopt(std::move(root), parent);
  return player;
}

}  // namespace inward
