#pragma once
// GameObject: a named node of the scene tree with a transform and the components it owns.
//
// Ownership: a scene owns its root objects, an object owns its children and its components.
// An object made with `new GameObject` / std::make_unique is detached: it gets no lifecycle
// calls until it is attached to a scene (Scene::Adopt, Engine::Instantiate), which then runs
// Awake/OnEnable through the whole tree in order. Destroy (Engine::Destroy) is deferred to the
// end of the frame; Refs to the object turn null then.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace inward {

class Scene;
class Engine;
class SceneManager;

class GameObject {
public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Runs OnEnable/OnDisable (and Awake on first activation) through the subtree whose
  // activity in the hierarchy changes; deactivation stops the routines of its components.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  GameObject* Parent() const { return parent; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  GameObject* Child(int index) const;
  // Direct child by name, or a path "a/b/c" through children; null when absent.
  GameObject* Find(std::string_view path) const;
  // Moves this object under `newParent` (null: to the scene's roots). With worldPositionStays the
  // world position, rotation and scale are kept. Refused (logged) for a parent inside this subtree.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // A new child, attached at once (lifecycle runs if this object is in a scene).
  GameObject* CreateChild(std::string childName);
  // Index among the parent's children.
  int SiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddOwned(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object included; skips inactive objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  Scene* GetScene() const { return scene; }
  LifeToken& Life() { return life; }
  bool IsDestroyed() const { return !life.Alive() || destroyRequested; }

private:
  // Attach/detach bookkeeping: the engine's own.
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;
  friend class Component;

  void NotifyTransformChanged();
  void AttachToScene(Scene* s, bool runLifecycle);
  std::unique_ptr<GameObject> DetachChild(GameObject* child);
  void AdoptChild(std::unique_ptr<GameObject> child);
  void RunActivation();
  void RunDestruction();
  void MarkDestroyRequested();
  void DestroyComponent(Component* c);
  void RefreshTransformListeners();
  void AddOwned(std::unique_ptr<Component> c);
  void PropagateActive(bool parentActive);
  void WakeComponent(Component& c);

  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyRequested = false;
  int transformListeners = 0;
  GameObject* parent = nullptr;
  Scene* scene = nullptr;
  std::vector<std::unique_ptr<GameObject>> children;
  std::vector<std::unique_ptr<Component>> components;
  LifeToken life;
};

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

}  // namespace inward
