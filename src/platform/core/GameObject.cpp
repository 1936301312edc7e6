/*
 * Keeps a tree of objects that own their components and children, and turns changes in that tree
 * into lifecycle callbacks. An object counts as active when its own flag and its parent's
 * effective state both hold, and PropagateActive pushes that result downwards. Components wake
 * once the object is active in a scene that is not being built, either as they are added or
 * through AttachToScene and RunActivation. The engine's registry holds plain pointers to
 * components, so destruction has two steps: RunDestruction sends the last callbacks and
 * unregisters, then dropping the owning pointer frees the memory.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace inward {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform(*this) {}

// Sends no OnDisable or OnDestroy itself; RunDestruction does that, and must come before the owner
// is dropped.
GameObject::~GameObject() {
  // Children first, then components, so a component's destructor never sees a half-gone subtree.
  children.clear();
  components.clear();
  life.End();
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)].get();
}

// Walks one name per level: "Panel/Title" takes the first child named Panel, then its first child
// named Title. It does not go back to try a second Panel. An empty path ends on this object and so
// gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty() && node) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : node->children) {
      if (c->name == part) {
        next = c.get();
        break;
      }
    }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node == this ? nullptr : node);
}

void GameObject::AddOwned(std::unique_ptr<Component> owned) {
  Component* c = owned.get();
  c->gameObject = this;
  c->transform = &transform;
  components.push_back(std::move(owned));
  if (c->wantsTransformEvents) RefreshTransformListeners();
  // Without a scene the component is only stored; AttachToScene registers it later.
  if (!scene) return;
  Engine::Current().Register(c);
  // While the scene is being built, waking is left to a later RunActivation.
  if (activeInHierarchy && !scene->IsBuilding()) WakeComponent(*c);
}

void GameObject::WakeComponent(Component& c) {
  if (c.IsDestroyed()) return;
  // Awake and the queueing for Start happen once per component, even a disabled one, which then
  // waits in the engine's start queue.
  if (!c.awoken) {
    c.awoken = true;
    c.Awake();
    Engine::Current().QueueStart(&c);
  }
  // Checked after Awake, which may have disabled the component, deactivated the object or
  // destroyed either.
  if (c.enabled && activeInHierarchy && !c.IsDestroyed()) c.OnEnable();
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  PropagateActive(parent ? parent->activeInHierarchy : true);
}

void GameObject::PropagateActive(bool parentActive) {
  const bool now = activeSelf && parentActive;
  // Children depend only on this effective state, so if it is unchanged the whole subtree is still
  // right. Under an inactive parent, SetActive(true) stops here.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  // RunStarts skips its waiting list until this count moves or the list's size changes; without
  // the call, a component queued earlier could stay unstarted after its object turns active.
  if (now) detail::NoteMayStart();
  const bool live = scene && !scene->IsBuilding();
  if (live) {
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (c.IsDestroyed()) continue;
      if (now) {
        WakeComponent(c);
      } else {
        if (c.awoken && c.enabled) c.OnDisable();
        // Routines stop even for components that are disabled or never woke.
        Engine::Current().routines.StopAll(&c);
      }
      if (activeInHierarchy != now) return;  // a callback flipped us back; that call finished the job
    }
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->PropagateActive(activeInHierarchy);
}

void GameObject::RunActivation() {
  if (!activeInHierarchy) return;
  for (size_t i = 0; i < components.size(); ++i) {
    WakeComponent(*components[i]);
    // A callback may have deactivated the object, in which case the rest must not wake.
    if (!activeInHierarchy) return;
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->RunActivation();
}

void GameObject::AttachToScene(Scene* s, bool runLifecycle) {
  const bool wasInScene = scene != nullptr;
  scene = s;
  if (!wasInScene && s) {
    // Registration happens on first entry only; a move between scenes keeps the existing registry
    // slots.
    for (auto& c : components) Engine::Current().Register(c.get());
  }
  // Children attach with the lifecycle off, so the whole subtree has its scene and is registered
  // before the first Awake runs. RunActivation then wakes it from the top down.
  for (auto& child : children) child->AttachToScene(s, false);
  if (runLifecycle && s && !s->IsBuilding()) RunActivation();
}

// Passes ownership to the caller; ignoring the result deletes the child. Its scene and active
// state are left as they were, which SetParent relies on.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  children.erase(it);
  owned->parent = nullptr;
  return owned;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->parent = this;
  GameObject* raw = child.get();
  children.push_back(std::move(child));
  raw->transform.dirty = false;
  raw->transform.MarkDirty();
  // Comes after the parent link is set, since callbacks fired here may look at the parent.
  raw->PropagateActive(activeInHierarchy);
}

GameObject* GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject* raw = child.get();
  AdoptChild(std::move(child));
  if (scene) raw->AttachToScene(scene, true);
  return raw;
}

int GameObject::SiblingIndex() const {
  if (!parent) {
    if (!scene) return 0;
    const auto& roots = scene->Roots();
    for (size_t i = 0; i < roots.size(); ++i) {
      if (roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
  }
  for (size_t i = 0; i < parent->children.size(); ++i) {
    if (parent->children[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

// Rotates the object to the end and keeps the others in order: moving B in A B C D gives A C D B.
// Roots are left where they are.
void GameObject::SetAsLastSibling() {
  if (!parent) return;
  auto& sib = parent->children;
  auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& c) { return c.get() == this; });
  if (it != sib.end()) std::rotate(it, it + 1, sib.end());
}

void GameObject::SetAsFirstSibling() {
  if (!parent) return;
  auto& sib = parent->children;
  auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& c) { return c.get() == this; });
  if (it != sib.end()) std::rotate(sib.begin(), it, it + 1);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  // Climbs from the new parent to its root; meeting this object on the way would mean a cycle of
  // owners.
  for (GameObject* p = newParent; p; p = p->parent) {
    if (p == this) {
      Debug::LogError("CANNOT PARENT (" + name + ") UNDER ITS OWN CHILD");
      return;
    }
  }
  // Read before detaching, because the world values depend on the old parent.
  const Vector3 worldPos = transform.Position();
  const float worldRot = transform.Rotation();
  const Vector3 worldScale = transform.LossyScale();

  std::unique_ptr<GameObject> self;
  if (parent) {
    self = parent->DetachChild(this);
  } else if (scene) {
    self = scene->DetachRoot(this);
  }
  if (!self) {
    Debug::LogError("CANNOT REPARENT (" + name + "): IT IS NOT OWNED BY A SCENE OR AN OBJECT");
    return;
  }
  Scene* targetScene = newParent ? newParent->scene : scene;
  if (newParent) {
    newParent->AdoptChild(std::move(self));
  } else {
    parent = nullptr;
    GameObject* raw = self.get();
    targetScene->AddRoot(std::move(self));
    raw->transform.dirty = false;
    raw->transform.MarkDirty();
    // A root has no parent to hold it back, so its own flag alone decides; leaving an inactive
    // parent can wake it here.
    raw->PropagateActive(true);
  }
  if (targetScene != scene) AttachToScene(targetScene, false);
  if (worldPositionStays) {
    Transform* p = transform.Parent();
    const Vector3 ps = p ? p->LossyScale() : Vector3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 the 6 is
    // kept, avoiding a division by zero.
    transform.SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    transform.SetRotation(worldRot);
    transform.SetPosition(worldPos);
  }
}

void GameObject::NotifyTransformChanged() {
  if (transformListeners == 0) return;
  for (auto& c : components) {
    if (c->wantsTransformEvents && !c->IsDestroyed()) c->OnTransformChanged();
  }
}

void GameObject::RefreshTransformListeners() {
  // Recounts from scratch, so it can follow an addition, a removal or a changed flag alike.
  transformListeners = static_cast<int>(
      std::count_if(components.begin(), components.end(), [](const auto& c) { return c->wantsTransformEvents; }));
}

// Flags the whole subtree at once, so the engine's update walks skip its components while the
// memory lives on until ProcessDestroys.
void GameObject::MarkDestroyRequested() {
  destroyRequested = true;
  for (auto& c : components) c->destroyRequested = true;
  for (auto& child : children) child->MarkDestroyRequested();
}

void GameObject::RunDestruction() {
  // A second call on the same object does nothing.
  if (!life.Alive()) return;
  // TryCurrent rather than Current, which would abort the program if no engine is alive.
  Engine* engine = Engine::TryCurrent();
  const bool live = scene != nullptr;
  if (live) {
    for (size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (activeInHierarchy && c.awoken && c.enabled) c.OnDisable();
    }
    // A separate pass, so each component here has had its OnDisable before the first OnDestroy.
    // Components that never woke get neither.
    for (size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (c.awoken) c.OnDestroy();
    }
  }
  for (auto& c : components) {
    if (engine) {
      engine->routines.StopAll(c.get());
      // Empties the registry slot, so an engine walk in progress passes over it instead of
      // reaching a freed component.
      engine->Unregister(c.get());
    }
    c->destroyRequested = true;
    c->life.End();
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->RunDestruction();
  destroyRequested = true;
  life.End();
}

void GameObject::DestroyComponent(Component* target) {
  auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == target; });
  if (it == components.end()) return;
  // Refers to the component itself, not its slot, so it stays valid if callbacks make the vector
  // grow.
  Component& c = **it;
  if (scene) {
    if (activeInHierarchy && c.awoken && c.enabled) c.OnDisable();
    if (c.awoken) c.OnDestroy();
  }
  if (Engine* engine = Engine::TryCurrent()) {
    engine->routines.StopAll(&c);
    engine->Unregister(&c);
  }
  c.life.End();
  // Re-find: OnDestroy may have added components.
  it = std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == target; });
  if (it != components.end()) components.erase(it);
  // After the erase, so a removed listener is no longer counted.
  RefreshTransformListeners();
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (value) detail::NoteMayStart();
  if (!gameObject || !gameObject->GetScene() || !gameObject->ActiveInHierarchy() || IsDestroyed()) return;
  // Not woken yet: WakeComponent will read the flag and send OnEnable itself. Unlike deactivating
  // the object, disabling a component leaves its routines running.
  if (!awoken) return;
  if (value) {
    OnEnable();
  } else {
    OnDisable();
  }
}

// RunStarts uses this to decide whether a queued component starts now or keeps waiting.
bool Component::IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy() && !IsDestroyed(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // The enabled flag is not asked, so a disabled component on an active object can still start
  // routines.
  if (!gameObject || !gameObject->ActiveInHierarchy() || IsDestroyed()) {
    Debug::LogWarning("ROUTINE NOT STARTED: THE OBJECT (" + (gameObject ? gameObject->name : std::string("?")) +
                      ") IS INACTIVE");
    return {};
  }
  return Engine::Current().routines.Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().routines.Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines.StopAll(this); }

void Component::WantTransformEvents() {
  if (wantsTransformEvents) return;
  wantsTransformEvents = true;
  // Without an object yet, the flag is enough: AddOwned sees it and recounts.
  if (gameObject) gameObject->RefreshTransformListeners();
}

}  // namespace inward
