/*
 * Keeps one instance of an object across scene loads. Start moves it to the persistent scene and
 * remembers its code; the Awake of a later copy finds that kept instance, which then destroys the
 * copies.
 */
#include "shooting/DoNotDestroyOnLoad.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace inward {

void DoNotDestroyOnLoad::Awake() {
  if (code == -1) return;
  // A kept one from an earlier load recognises this one as the copy the new scene brought.
  Engine& engine = Engine::Current();
  for (DoNotDestroyOnLoad* k : engine.PersistentScene().FindObjectsOfType<DoNotDestroyOnLoad>(true)) {
    if (k != this && k->kept && k->startCode == code) {
      k->DestroyCopies();
      return;
    }
  }
}

void DoNotDestroyOnLoad::Start() {
  // A copy condemned during Awake must not make itself persistent here.
  if (IsDestroyed() || gameObject->IsDestroyed() || kept) return;
  Engine& engine = Engine::Current();
  // The whole hierarchy is kept, from its topmost parent down.
  GameObject* root = gameObject;
  while (root->Parent()) root = root->Parent();
  engine.DontDestroyOnLoad(root);
  // Saved before -1 overwrites it; DestroyCopies matches against this value.
  startCode = code;
  code = -1;
  kept = true;
}

void DoNotDestroyOnLoad::DestroyCopies() {
  Engine& engine = Engine::Current();
  for (DoNotDestroyOnLoad* other : engine.ActiveScene().FindObjectsOfType<DoNotDestroyOnLoad>(true)) {
    if (other != this && other->code == startCode) engine.Destroy(other->gameObject);
  }
}

}  // namespace inward
