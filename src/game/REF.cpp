/*
 * Fills the numbered slots, replacing what a slot held, and finds the table through the running
 * engine, or null without one.
 */
#include "game/REF.h"

#include "platform/io/Debug.h"
#include "platform/core/Engine.h"

namespace inward {

void REF::Set(int slot, Component* component) {
  if (slot < 0 || slot >= slotCount) {
    Debug::LogError("REF: NO SLOT " + std::to_string(slot));
    return;
  }
  target[static_cast<std::size_t>(slot)] = component;
}

REF* REF::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindObjectOfType<REF>(true) : nullptr;
}

}  // namespace inward
