#pragma once
// REF: the game scene's reference table. Components of the scene reach each other through it by slot:
//   0 NewMainControl, 1 NewMenuControl, 2 Corners, 3 NewBulletsController, 4 ParticlesPlayer,
//   5 NewCenterThrow, 6 BricksGenerator, 7 HexaGrid, 8 ChannelMixer, 9 NewestBorderSystem.
// The scene builder fills the slots; Target<T>(slot) returns the component of kind T on the object of
// that slot, or null when the slot is empty, out of range, gone, or its object has no T.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace inward {

class REF : public Component {
public:
  static constexpr int slotCount = 10;
  enum Slot {
    mainControl = 0,
    menuControl = 1,
    corners = 2,
    bulletsController = 3,
    particlesPlayer = 4,
    centerThrow = 5,
    bricksGenerator = 6,
    hexaGrid = 7,
    channelMixer = 8,
    borderSystem = 9,
  };

  std::array<Ref<Component>, slotCount> target{};

  void Set(int slot, Component* component);

  template <class T>
  T* Target(int slot) const {
    if (slot < 0 || slot >= slotCount) return nullptr;
    Component* c = target[static_cast<std::size_t>(slot)].Get();
    return c ? c->gameObject->GetComponent<T>() : nullptr;
  }

  // The table of the active scene (and the persistent objects), inactive objects included; null when
  // the scene has none.
  static REF* Find();
};

}  // namespace inward
