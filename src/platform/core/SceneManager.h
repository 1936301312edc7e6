#pragma once
// Scenes by index. LoadScene replaces the active scene at the end of the current frame (the
// caller usually lives in the scene being replaced). LoadSceneAsync reports progress over a few
// frames; with allowSceneActivation false it holds at 0.9 until allowed, then activates at the
// end of a frame and reports 1 and isDone.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace inward {

class Engine;
class Scene;

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  int sceneIndex = -1;
};

class SceneManager {
public:
  using Builder = std::function<void(Scene&)>;
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void RegisterScene(int index, std::string name, Builder builder);
  bool HasScene(int index) const { return registry.count(index) != 0; }
  // Unknown indices are logged and ignored.
  void LoadScene(int index);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  // Loads at once, outside any frame (start-up and tests).
  void LoadSceneNow(int index);

  Scene& ActiveScene() { return *active; }
  int ActiveSceneIndex() const;
  // Frames an asynchronous load takes to reach 0.9.
  int asyncLoadFrames = 4;

private:
  friend class Engine;
  // The end of the frame: a pending load or activation.
  void ProcessPending();

  Engine& engine;
  std::map<int, std::pair<std::string, Builder>> registry;
  std::unique_ptr<Scene> active;
  int pendingIndex = -1;
  std::shared_ptr<AsyncOperation> pendingAsync;
  int asyncFramesDone = 0;
};

}  // namespace inward
