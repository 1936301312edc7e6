#pragma once
// Engine: the one context that holds the clock, the random source, the scenes, the routines
// and the services (renderer, physics, input, audio, timed callbacks...), the layer names and the
// io context (debug log sinks, settings, data path; see IoContext.h). Tests make a fresh Engine
// and drop it, and nothing of it outlives it; game code reaches the current one through
// Engine::Current() and the static facades (Time, Random, Layers, Debug, Settings).
//
// Frame order (the game relies on it; tests pin it):
//   1. clock advances (real delta clamped to 1/3 s, scaled by timeScale); pending Start calls
//   2. every fixed step due (0.02 s of game time each): FixedUpdate on all -> routines waiting for
//      the fixed step -> services' OnFixedStep (contact callbacks). The clamp of step 1 bounds
//      them: at most ceil(1/3 s * timeScale / 0.02 s) + 1 a frame (18 at time scale 1, which the
//      game never exceeds), so fixed time never falls behind game time; a slow machine slows the
//      game down instead of letting the balls lag the timers.
//   3. services' OnInput
//   4. pending Start calls, then Update on all
//   5. routines waiting for the next frame, for seconds, or for a condition
//   6. services' OnAfterUpdate (the timed-callback queue)
//   7. LateUpdate on all
//   8. services' OnRender
//   9. routines waiting for the end of the frame; services' OnEndOfFrame
//  10. deferred destruction; then, when a quit was asked for (Quit), OnApplicationQuit on every
//      running component, once per engine; then a pending scene load or activation
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace inward {

class Engine;
class IoContext;
struct Layers;
class GameObject;
class Component;
class SceneManager;

namespace detail {
// Next number of the current engine's draw-order sequence (renderers and canvases take one when
// made; equal sorting orders draw older first).
std::uint64_t NextDrawOrderIndex();
// Called where a component that waits for its Start may have become active and enabled (an object
// became active in the hierarchy, a component was enabled): the next frame looks at the waiting
// ones again.
void NoteMayStart();
}  // namespace detail

// A subsystem plugged into the frame loop. Hooks run in the order services were created.
class EngineService {
public:
  virtual ~EngineService() = default;
  virtual void OnFixedStep() {}
  virtual void OnInput() {}
  virtual void OnAfterUpdate() {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  // The active scene is about to be destroyed (before any of its OnDestroy calls).
  virtual void OnSceneUnloading(Scene&) {}
};

struct EngineOptions {
  bool headless = true;
  double headlessFrameDelta = 1.0 / 60.0;  // seconds of real time per headless frame
  std::uint32_t seed = 1;
};

// Object templates: a builder fills a fresh, detached root (components, children).
using Prefab = std::function<void(GameObject& root)>;

struct InstantiateParams {
  Vector3 position{};      // world position
  float rotation = 0;      // world degrees about z
  GameObject* parent = nullptr;
  Vector3 scale{1, 1, 1};  // local scale
  std::string name;        // empty: the builder's name stays
};

class Engine {
public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The innermost live engine (the latest made of those alive). Without one it logs and stops.
  static Engine& Current();
  static Engine* TryCurrent();

private:
  // First member, so it is current until the very last member is gone.
  std::unique_ptr<IoContext> io;

public:
  const EngineOptions options;
  GameTime time;
  RandomSource random;

private:
  RoutineScheduler routines;  // before the scenes, which may stop routines as they go

public:
  SceneManager scenes;

  // One frame with the given real delta (seconds).
  void Frame(double realDeltaSeconds);
  // One frame with the headless delta.
  void Step() { Frame(options.headlessFrameDelta); }
  // Headless frames until `seconds` of real time have passed or Quit() was called.
  void RunFor(double seconds);
  // Asks the program to end: the frame runs to its end, OnApplicationQuit reaches the running
  // components there (the game saves), and the program's loop stops before the next frame.
  void Quit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  // OnApplicationQuit on every running component, unless it has run already. Frame calls it;
  // a loop that saw Quit between frames calls it before the engine goes.
  void NotifyQuit();

  Scene& ActiveScene() { return scenes.ActiveScene(); }
  // Objects marked with DontDestroyOnLoad live here.
  Scene& PersistentScene() { return *persistent; }
  void DontDestroyOnLoad(GameObject* root);

  GameObject* Instantiate(const Prefab& prefab, const InstantiateParams& params = {});
  GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation = 0, GameObject* parent = nullptr);
  // Deferred to the end of this frame (or after `delaySeconds` of game time).
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);

  // Active scene first, then the persistent objects.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    if (T* t = ActiveScene().FindObjectOfType<T>(includeInactive)) return t;
    return persistent->FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    auto out = ActiveScene().FindObjectsOfType<T>(includeInactive);
    auto more = persistent->FindObjectsOfType<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
    return out;
  }

  // Services: created on first request, kept for the engine's life.
  template <class T>
  T& Service() {
    auto it = serviceIndex.find(typeid(T));
    if (it != serviceIndex.end()) return *static_cast<T*>(it->second);
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    serviceIndex.emplace(typeid(T), raw);
    services.push_back(std::move(owned));
    return *raw;
  }
  template <class T>
  T* FindService() {
    auto it = serviceIndex.find(typeid(T));
    return it == serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
  }

  std::size_t LiveComponentCount() const { return liveComponents; }
  // Routines alive (tests).
  std::size_t RoutineCount() const { return routines.Count(); }

private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend struct Layers;
  friend std::uint64_t detail::NextDrawOrderIndex();

  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void UnloadScene(Scene& scene);
  void RunStarts();
  template <class Call>
  void ForEachRunning(std::uint8_t phase, bool Component::*notOverridden, Call call);
  static constexpr std::uint8_t phaseFixedUpdate = 1, phaseUpdate = 2, phaseLateUpdate = 4;
  void ProcessDestroys();

  std::unique_ptr<Scene> persistent;
  std::vector<Component*> registry;
  std::vector<std::uint8_t> skippedPhases;  // beside registry: the phases its component does not override
  std::size_t liveComponents = 0;
  std::vector<Ref<Component>> pendingStart;
  // What the last look at pendingStart left: how many still wait and the activation count then.
  // While neither moved, none of them can start and the look is skipped.
  std::size_t pendingLooked = 0;
  std::uint64_t pendingLookedAt = 0;
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double atTime;
  };
  std::vector<PendingDestroy> pendingDestroy;
  std::vector<std::unique_ptr<EngineService>> services;
  std::unordered_map<std::type_index, EngineService*> serviceIndex;
  std::array<std::string, 32> layerNames;
  std::uint64_t drawOrderSequence = 0;
  bool quitRequested = false;
  bool quitNotified = false;
};

}  // namespace inward
