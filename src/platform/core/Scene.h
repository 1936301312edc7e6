#pragma once
// Scene: the root objects of one loaded scene. Scenes are addressed by index (0 loading,
// 1 game, 2 tutorial) and built by builder functions registered with the SceneManager.
// While a builder runs, lifecycle calls wait: every object of the scene exists before the first
// Awake, which then runs through the roots in creation order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace inward {

class Scene {
public:
  Scene(int index, std::string name) : index(index), name(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const int index;
  const std::string name;

  // A new object under `parent` (or a new root), attached at once.
  GameObject* CreateObject(std::string objectName, GameObject* parent = nullptr);
  // Takes a detached tree and attaches it under `parent` (or as a root); runs its lifecycle
  // unless the scene is being built.
  GameObject* Adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }

  // First component of type T in hierarchy order, or null. Without includeInactive only objects
  // active in the hierarchy are searched.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots) {
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // First object with this name, depth first; inactive ones included when asked.
  GameObject* FindObjectByName(std::string_view objectName, bool includeInactive = false) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;

  bool IsBuilding() const { return building; }

private:
  // The engine's own bookkeeping.
  friend class Engine;
  friend class SceneManager;
  friend class GameObject;
  std::unique_ptr<GameObject> DetachRoot(GameObject* root);
  void AddRoot(std::unique_ptr<GameObject> root);
  void SetBuilding(bool b) { building = b; }
  void DestroyAll();

  std::vector<std::unique_ptr<GameObject>> roots;
  bool building = false;
};

}  // namespace inward
