/*
 * Owns the object trees of one scene and searches them. Ownership enters through Adopt and leaves
 * through DetachRoot or DestroyAll, while the lookups hand out raw pointers that own nothing.
 * Searches by name and tag take the roots in list order and put a parent before its children.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace inward {

Scene::~Scene() { roots.clear(); }

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(objectName)), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
  GameObject* raw = root.get();
  // Ownership is handed over before AttachToScene, so the object already has its place in the tree
  // when attaching runs. A child joins its parent's scene, which need not be this one.
  if (parent) {
    parent->AdoptChild(std::move(root));
    raw->AttachToScene(parent->GetScene(), true);
  } else {
    AddRoot(std::move(root));
    raw->AttachToScene(this, true);
  }
  return raw;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root) { roots.push_back(std::move(root)); }

// Only roots match, so a child gives null. Erasing shifts the later roots down one place.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
  auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
  if (it == roots.end()) return nullptr;
  auto owned = std::move(*it);
  roots.erase(it);
  return owned;
}

namespace {
GameObject* FindByName(GameObject* o, std::string_view name, bool includeInactive) {
  if (!includeInactive && !o->ActiveInHierarchy()) return nullptr;
  if (o->name == name) return o;
  for (const auto& c : o->Children()) {
    if (GameObject* f = FindByName(c.get(), name, includeInactive)) return f;
  }
  return nullptr;
}
void CollectTag(GameObject* o, std::string_view tag, std::vector<GameObject*>& out) {
  if (!o->ActiveInHierarchy()) return;
  if (o->tag == tag) out.push_back(o);
  for (const auto& c : o->Children()) CollectTag(c.get(), tag, out);
}
}  // namespace

GameObject* Scene::FindObjectByName(std::string_view objectName, bool includeInactive) const {
  for (const auto& r : roots) {
    if (GameObject* f = FindByName(r.get(), objectName, includeInactive)) return f;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& r : roots) CollectTag(r.get(), tag, out);
  return out;
}

void Scene::DestroyAll() {
  // Callbacks may create objects while the scene goes; loop until nothing is left.
  for (int guard = 0; guard < 16 && !roots.empty(); ++guard) {
    // Moving the list out keeps this loop's iterators valid when a callback adds a root; the new
    // root lands in the emptied member and is taken in the next round.
    auto taken = std::move(roots);
    roots.clear();
    for (auto& r : taken) r->RunDestruction();
    taken.clear();
  }
  roots.clear();
}

}  // namespace inward
