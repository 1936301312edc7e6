#pragma once
// REF: the game scene's reference table. Components of the scene reach each other through it by slot:
//   0 NewMainControl, 1 NewMenuControl, 2 Corners, 3 NewBulletsController, 4 ParticlesPlayer,
//   5 NewCenterThrow, 6 BricksGenerator, 7 HexaGrid, 8 ChannelMixer, 9 NewestBorderSystem.
// The scene builder fills the slots; Target<T>(slot) returns the component of kind T on the object of
// that slot, or null when the slot is empty, out of range, gone, or its object has no T.
//
// Layers. The subsystems link one way, toolkit <- field <- shooting <- flow <- menus, all over this
// folder (src/game). A subsystem names the components of its own layer and below directly:
//   reference->Target<HexaGrid>(REF::hexaGrid)            // flow reads the board
// A call against that order goes through a role: a small interface here in src/game that carries only
// the operations lower layers call, implemented by the component in that slot:
//   reference->Target<LauncherRole>(REF::centerThrow)     // field sets the launcher
// To add such a call: add the operation to the slot's role (or a new role header here for a new
// slot), implement it on the component with `override`, call it through Target<Role>. The roles:
//   2 HeadsUpRole (Corners)   3 BallSetRole (NewBulletsController)   5 LauncherRole (NewCenterThrow)
//   9 BordersRole (NewestBorderSystem)   1 MenuControlRole (NewMenuControl)
//   GameOverRole (GameOverPanel), ModePanelRole (NewModeComp), HighScoresRole, OptionsRole: no slot,
//   held by the game controller or found by kind
// Hold the table as Ref<REF> when it is kept across frames.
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
