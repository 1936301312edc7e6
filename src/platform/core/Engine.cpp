#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include <cmath>

#include "platform/core/Layers.h"
#include "platform/io/Debug.h"
#include "platform/io/IoContext.h"

namespace inward {
namespace {
// Live engines, innermost last. Usually they end in reverse order; one that ends early just
// leaves the list.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
std::uint64_t drawOrderWithoutEngine = 0;
}  // namespace

Engine::Engine(EngineOptions opts)
    : io(std::make_unique<IoContext>()),
      options(opts),
      random(opts.seed),
      routines(time),
      scenes(*this),
      persistent(std::make_unique<Scene>(-2, "DontDestroyOnLoad")),
      layerNames(Layers::BuiltInNames()) {
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  // Scenes go first, while the services they talk to still exist.
  UnloadScene(scenes.ActiveScene());
  persistent->DestroyAll();
  routines.StopEverything();
  services.clear();
  serviceIndex.clear();
  // Taken off the list last, so OnDestroy callbacks and RunDestruction, which look up the current
  // engine, still find this one when it is the innermost.
  auto& live = LiveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine& Engine::Current() {
  Engine* current = TryCurrent();
  if (!current) {
    // A fault of the program, not of its input: stop here rather than run on a null engine.
    Debug::LogError("NO ENGINE EXISTS: CREATE ONE BEFORE USING THE ENGINE LAYER");
    std::abort();
  }
  return *current;
}

Engine* Engine::TryCurrent() {
  const auto& live = LiveEngines();
  return live.empty() ? nullptr : live.back();
}

std::uint64_t detail::NextDrawOrderIndex() {
  if (Engine* e = Engine::TryCurrent()) return ++e->drawOrderSequence;
  return ++drawOrderWithoutEngine;  // detached tools and benchmarks: order only matters within one
}

void Engine::Register(Component* c) {
  if (c->inRegistry) return;
  c->inRegistry = true;
  c->registryIndex = static_cast<int>(registry.size());
  registry.push_back(c);
  skippedPhases.push_back(0);
  ++liveComponents;
}

void Engine::Unregister(Component* c) {
  if (!c->inRegistry) return;
  c->inRegistry = false;
  if (c->registryIndex >= 0 && static_cast<size_t>(c->registryIndex) < registry.size() && registry[c->registryIndex] == c) {
    // The slot is emptied, not erased: ForEachRunning may be walking the registry, and shifting
    // entries would make it skip one and spoil the stored indexes.
    registry[c->registryIndex] = nullptr;
  }
  c->registryIndex = -1;
  --liveComponents;
}

void Engine::QueueStart(Component* c) { pendingStart.emplace_back(c); }

namespace {
std::uint64_t mayStartCount = 0;
}

void detail::NoteMayStart() { ++mayStartCount; }

void Engine::RunStarts() {
  // Components of inactive objects and disabled ones wait here, often hundreds of them (pools,
  // closed panels); none of them can start before something is activated or enabled, or a new
  // component is queued, so without either the walk is skipped.
  if (pendingStart.size() == pendingLooked && mayStartCount == pendingLookedAt) return;
  // Starts may add components that also need a Start before their first Update.
  bool settled = pendingStart.empty();
  for (int guard = 0; guard < 64 && !pendingStart.empty(); ++guard) {
    std::vector<Ref<Component>> batch = std::move(pendingStart);
    pendingStart.clear();
    const std::size_t total = batch.size();
    std::size_t waiting = 0;  // the waiting ones are moved to the front, in their order
    for (std::size_t i = 0; i < total; ++i) {
      Component* c = batch[i].Get();
      if (!c || c->started) continue;
      if (!c->IsActiveAndEnabled()) {
        if (waiting != i) batch[waiting] = std::move(batch[i]);
        ++waiting;  // starts when it is first active and enabled
        continue;
      }
      c->started = true;
      c->Start();
    }
    batch.resize(waiting);
    batch.insert(batch.end(), std::make_move_iterator(pendingStart.begin()), std::make_move_iterator(pendingStart.end()));
    pendingStart = std::move(batch);
    if (waiting == total) {
      settled = true;
      break;
    }
  }
  if (pendingStart.empty()) settled = true;
  // A round that started nothing ran no code, so the count read now is the one it saw.
  pendingLooked = settled ? pendingStart.size() : static_cast<std::size_t>(-1);
  pendingLookedAt = mayStartCount;
}

template <class Call>
void Engine::ForEachRunning(std::uint8_t phase, bool Component::*notOverridden, Call call) {
  const size_t n = registry.size();
  for (size_t i = 0; i < n; ++i) {
    // The byte beside the registry keeps the walk from reaching into components that have nothing
    // to run in this phase, which are most of them.
    if (skippedPhases[i] & phase) continue;
    Component* c = registry[i];
    if (!c) continue;
    if (c->*notOverridden) {
      skippedPhases[i] |= phase;
      continue;
    }
    if (!c->started || !c->enabled || c->destroyRequested) continue;
    if (!c->gameObject->ActiveInHierarchy()) continue;
    call(*c);
  }
}

void Engine::Frame(double realDeltaSeconds) {
  GameTime& t = time;
  const double real = std::clamp(realDeltaSeconds, 0.0, static_cast<double>(t.maximumDeltaTime));
  t.frameCount++;
  t.unscaledDeltaTime = static_cast<float>(real);
  t.unscaledTime += real;
  const double scaled = real * t.timeScale;
  t.deltaTime = static_cast<float>(scaled);
  t.time += scaled;

  RunStarts();

  // Fixed steps come from scaled time, so none run at time scale 0 and a tiny scale
  // still steps now and then.
  int steps = 0;
  const double fixed = t.fixedDeltaTime;
  const int maxSteps = t.MaxFixedStepsPerFrame();
  while (t.fixedTime + fixed <= t.time + 1e-9 && steps < maxSteps) {
    t.fixedTime += fixed;
    t.fixedStepCount++;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    ForEachRunning(phaseFixedUpdate, &Component::noFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    routines.RunFixedStep();
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnFixedStep();
    t.inFixedStep = false;
    ++steps;
  }
  // Unreachable while the cap matches the clamp; a zero or negative step length would otherwise
  // loop forever, so it gets no steps at all.
  if (t.fixedTime + fixed <= t.time) t.fixedTime = t.time;
  t.deltaTime = static_cast<float>(scaled);

  for (size_t i = 0; i < services.size(); ++i) services[i]->OnInput();

  RunStarts();
  ForEachRunning(phaseUpdate, &Component::noUpdate, [](Component& c) { c.Update(); });
  routines.RunFramePhase();
  for (size_t i = 0; i < services.size(); ++i) services[i]->OnAfterUpdate();
  ForEachRunning(phaseLateUpdate, &Component::noLateUpdate, [](Component& c) { c.LateUpdate(); });
  for (size_t i = 0; i < services.size(); ++i) services[i]->OnRender();
  routines.RunEndOfFrame();
  for (size_t i = 0; i < services.size(); ++i) services[i]->OnEndOfFrame();
  ProcessDestroys();
  if (quitRequested) NotifyQuit();
  scenes.ProcessPending();

  if (registry.size() > 64 && liveComponents * 2 < registry.size()) {
    size_t kept = 0;
    for (size_t i = 0; i < registry.size(); ++i) {
      if (!registry[i]) continue;
      registry[kept] = registry[i];
      skippedPhases[kept] = skippedPhases[i];
      registry[kept]->registryIndex = static_cast<int>(kept);
      ++kept;
    }
    registry.resize(kept);
    skippedPhases.resize(kept);
  }
}

void Engine::NotifyQuit() {
  if (quitNotified) return;
  quitNotified = true;
  // Every running component hears it once (no phase to skip: few override it, and it comes once).
  const size_t n = registry.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry[i];
    if (!c || !c->started || !c->enabled || c->destroyRequested) continue;
    if (!c->gameObject->ActiveInHierarchy()) continue;
    c->OnApplicationQuit();
  }
}

void Engine::RunFor(double seconds) {
  // The small margin stops rounding in the summed time from adding a frame: 1 s at 1/60 s per
  // frame is 60 frames.
  const double end = time.unscaledTime + seconds - 1e-9;
  while (time.unscaledTime < end && !quitRequested) Step();
}

void Engine::DontDestroyOnLoad(GameObject* root) {
  if (!root || root->Parent()) {
    Debug::LogWarning("DontDestroyOnLoad ONLY WORKS FOR ROOT OBJECTS");
    return;
  }
  Scene* from = root->GetScene();
  if (!from || from == persistent.get()) return;
  auto owned = from->DetachRoot(root);
  if (!owned) return;
  persistent->AddRoot(std::move(owned));
  root->AttachToScene(persistent.get(), false);
}

GameObject* Engine::Instantiate(const Prefab& prefab, const InstantiateParams& params) {
  auto root = std::make_unique<GameObject>("GameObject");
  // The root has no scene yet, so components added by the prefab are stored but do not wake.
  if (prefab) prefab(*root);
  if (!params.name.empty()) root->name = params.name;
  root->transform.SetLocalScale(params.scale);
  GameObject* raw = root.get();
  Scene& scene = params.parent && params.parent->GetScene() ? *params.parent->GetScene() : ActiveScene();
  if (params.parent) {
    params.parent->AdoptChild(std::move(root));
  } else {
    scene.AddRoot(std::move(root));
  }
  // World placement before anything wakes, so Awake sees where the object is.
  raw->transform.SetRotation(params.rotation);
  raw->transform.SetPosition(params.position);
  raw->AttachToScene(&scene, true);
  return raw;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vector3 position, float rotation, GameObject* parent) {
  InstantiateParams p;
  p.position = position;
  p.rotation = rotation;
  p.parent = parent;
  return Instantiate(prefab, p);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  // Marking at once ends the object's updates for the rest of this frame. A delayed object is
  // marked only when due and runs on until then; the delay is game time, so it stands still at
  // time scale 0.
  if (delaySeconds <= 0) object->MarkDestroyRequested();
  pendingDestroy.push_back({Ref<GameObject>(object), {}, time.time + std::max(0.f, delaySeconds)});
}

void Engine::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  component->destroyRequested = true;
  pendingDestroy.push_back({{}, Ref<Component>(component), time.time});
}

void Engine::ProcessDestroys() {
  std::vector<PendingDestroy> later;
  for (size_t i = 0; i < pendingDestroy.size(); ++i) {
    // A copy and an index, because OnDestroy may call Destroy and grow the list; an undelayed
    // entry added that way is handled in this same pass.
    PendingDestroy p = pendingDestroy[i];
    if (p.atTime > time.time) {
      later.push_back(p);
      continue;
    }
    if (Component* c = p.component.Get()) {
      c->gameObject->DestroyComponent(c);
      continue;
    }
    GameObject* o = p.object.Get();
    if (!o) continue;
    o->MarkDestroyRequested();
    o->RunDestruction();
    if (GameObject* parent = o->Parent()) {
      parent->DetachChild(o);  // the returned owner dies here
    } else if (Scene* s = o->GetScene()) {
      s->DetachRoot(o);
    }
  }
  pendingDestroy = std::move(later);
}

void Engine::UnloadScene(Scene& scene) {
  for (size_t i = 0; i < services.size(); ++i) services[i]->OnSceneUnloading(scene);
  scene.DestroyAll();
}

// ---------------------------------------------------------------- Time facade

float Time::DeltaTime() { return Engine::Current().time.deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Current().time.fixedDeltaTime; }
float Time::GameTimeNow() { return static_cast<float>(Engine::Current().time.time); }
double Time::GameTimePrecise() { return Engine::Current().time.time; }
float Time::UnscaledTime() { return static_cast<float>(Engine::Current().time.unscaledTime); }
float Time::TimeScale() { return Engine::Current().time.timeScale; }
std::uint64_t Time::FrameCount() { return Engine::Current().time.frameCount; }

void Time::SetTimeScale(float scale) {
  // Written as a negated test so that NaN, for which `scale >= 0` is false, is refused as well; 0
  // is accepted and freezes game time.
  if (!(scale >= 0)) {
    Debug::LogError("TIME SCALE MUST NOT BE NEGATIVE");
    return;
  }
  Engine::Current().time.timeScale = scale;
}

}  // namespace inward
