#pragma once
// SceneLoads: counts the scene loads of the current engine, so a kept object (one moved out of its
// scene with DontDestroyOnLoad) can tell that a new scene came in since it last looked. The engine
// says only when a scene is about to go; a load always starts with that, so the count moves once
// per load, before the new scene's objects wake.
#include <cstdint>

#include "platform/core/Engine.h"

namespace inward {

class SceneLoads : public EngineService {
public:
  explicit SceneLoads(Engine&) {}
  void OnSceneUnloading(Scene&) override { ++count; }
  // Loads so far in the current engine (the service starts counting when first asked for).
  static std::uint64_t Count() { return Engine::Current().Service<SceneLoads>().count; }

private:
  std::uint64_t count = 0;
};

}  // namespace inward
