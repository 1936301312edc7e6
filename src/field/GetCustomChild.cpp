/*
 * Builds new scene objects from this object's children when it starts, following the index lists
 * in `groups`. Start creates the group, single and block levels, and CopyTree fills each block
 * recursively.
 */
#include "field/GetCustomChild.h"

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace inward {
namespace {

// A copy of the object tree: names, tags, layers, local transforms.
void CopyTree(const GameObject& from, GameObject& to) {
  // The name of `to` is left alone: the caller chose it when creating the object, and the
  // recursion passes each child's name to CreateChild.
  to.tag = from.tag;
  to.layer = from.layer;
  to.transform.SetLocalPosition(from.transform.LocalPosition());
  to.transform.SetLocalEulerAngles(from.transform.LocalEulerAngles());
  to.transform.SetLocalScale(from.transform.LocalScale());
  for (const auto& child : from.Children()) CopyTree(*child, *to.CreateChild(child->name));
}

}  // namespace

void GetCustomChild::Start() {
  Scene* scene = gameObject->GetScene();
  if (!scene) return;
  for (const Group& g : groups) {
    GameObject* group = scene->CreateObject(g.name);
    for (std::size_t i = 0; i < g.values.size(); ++i) {
      GameObject* single = group->CreateChild("single-" + std::to_string(i));
      const std::vector<int>& list = g.values[i].values;
      for (std::size_t k = 0; k < list.size(); ++k) {
        const int j = list[k];
        // A bad index is skipped but its number is still used up: with three children, the list
        // {0, 99, 2} gives "block-0" and "block-2".
        if (j < 0 || j >= gameObject->ChildCount()) continue;
        GameObject* copy = single->CreateChild("block-" + std::to_string(k));
        CopyTree(*gameObject->Child(j), *copy);
        // Only direct children are renamed; deeper levels keep their copied names.
        for (int c = 0; c < copy->ChildCount(); ++c) copy->Child(c)->name = "o-" + std::to_string(c);
      }
    }
  }
}

}  // namespace inward
