#pragma once
// Component: behaviour attached to a GameObject, driven by the engine's lifecycle calls.
//
// Lifecycle (only while the object belongs to a loaded scene):
//   Awake      once, when the object is first active in the hierarchy (at attach or activation)
//   OnEnable   after Awake and at every later activation / SetEnabled(true)
//   Start      once, before the first Update (at the start of the next frame's update phase)
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled
//   OnDisable  at deactivation, SetEnabled(false) and before OnDestroy
//   OnDestroy  once, when the component or its object is destroyed (end of frame), if it woke
//   OnApplicationQuit  once per run, at the end of the frame in which the player asked to quit
//              (window close, Alt+F4, the game's own quit), while active and enabled: the last
//              moment to save, with every object still in place
// Deactivating the object (not just disabling the component) stops the component's routines;
// destroying it stops them too. Include "platform/core/GameObject.h" to use the templates below.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace inward {

class GameObject;
class Transform;
class Collider2D;

class Component {
public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Set by the engine when the component is added; never null afterwards.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Runs `routine` at once up to its first wait and keeps it running until it ends, is stopped,
  // or this component is destroyed or its object deactivated. On an inactive object nothing runs
  // and an empty handle comes back (logged).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  LifeToken& Life() { return life; }
  bool IsDestroyed() const { return !life.Alive() || destroyRequested; }

  // Opt-in: OnTransformChanged runs when this object's (or an ancestor's) transform changes.
  // Colliders use it to refresh their cached world shape.
  virtual void OnTransformChanged() {}

  // Contact callbacks, run during the fixed step for components on an object whose collider
  // touches another (trigger colliders get the Trigger calls). `other` is the other collider.
  virtual void OnCollisionEnter2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionStay2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionExit2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty base versions mark the phase as not overridden, and the engine stops calling it for
  // this component: most components have no per-frame work. An override must not call them.
  virtual void Update() { noUpdate = true; }
  virtual void FixedUpdate() { noFixedUpdate = true; }
  virtual void LateUpdate() { noLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  void WantTransformEvents();

private:
  friend class GameObject;
  friend class Engine;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool destroyRequested = false;
  bool inRegistry = false;
  bool wantsTransformEvents = false;
  bool noUpdate = false, noFixedUpdate = false, noLateUpdate = false;
  int registryIndex = -1;
  LifeToken life;
};

}  // namespace inward
