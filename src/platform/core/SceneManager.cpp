#include "platform/core/SceneManager.h"

#include <vector>

#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace inward {

SceneManager::SceneManager(Engine& e) : engine(e), active(std::make_unique<Scene>(-1, "Empty")) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(int index, std::string name, Builder builder) {
  registry[index] = {std::move(name), std::move(builder)};
}

int SceneManager::ActiveSceneIndex() const { return active->index; }

void SceneManager::LoadScene(int index) {
  if (!HasScene(index)) {
    Debug::LogError("SCENE " + std::to_string(index) + " IS NOT REGISTERED");
    return;
  }
  pendingIndex = index;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = index;
  if (!HasScene(index)) {
    Debug::LogError("SCENE " + std::to_string(index) + " IS NOT REGISTERED");
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  pendingAsync = op;
  asyncFramesDone = 0;
  return op;
}

void SceneManager::LoadSceneNow(int index) {
  auto it = registry.find(index);
  if (it == registry.end()) {
    Debug::LogError("SCENE " + std::to_string(index) + " IS NOT REGISTERED");
    return;
  }
  engine.UnloadScene(*active);
  active = std::make_unique<Scene>(index, it->second.first);
  active->SetBuilding(true);
  it->second.second(*active);
  active->SetBuilding(false);
  // Over the roots the builder made, taken first: an Awake that moves its root out of the scene
  // (DontDestroyOnLoad) shifted the roots under an index loop, and the next root never woke. Roots
  // an Awake instantiates wake as they attach.
  std::vector<GameObject*> built;
  for (const auto& root : active->Roots()) built.push_back(root.get());
  for (GameObject* root : built) root->RunActivation();
}

void SceneManager::ProcessPending() {
  if (pendingIndex >= 0) {
    int index = pendingIndex;
    pendingIndex = -1;
    if (pendingAsync) {  // an immediate load supersedes an asynchronous one
      pendingAsync->isDone = true;
      pendingAsync->progress = 1;
      pendingAsync.reset();
    }
    LoadSceneNow(index);
    return;
  }
  if (!pendingAsync) return;
  auto op = pendingAsync;
  if (asyncFramesDone < asyncLoadFrames) {
    ++asyncFramesDone;
    op->progress = 0.9f * static_cast<float>(asyncFramesDone) / static_cast<float>(std::max(1, asyncLoadFrames));
    return;
  }
  op->progress = 0.9f;
  if (!op->allowSceneActivation) return;
  pendingAsync.reset();
  LoadSceneNow(op->sceneIndex);
  op->progress = 1;
  op->isDone = true;
}

}  // namespace inward
