#include "platform/core/Layers.h"

#include "platform/core/Engine.h"

namespace inward {

std::array<std::string, 32> Layers::BuiltInNames() {
  std::array<std::string, 32> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

// The current engine's names; code that runs without an engine sees the built-in ones and may
// name layers of its own for as long as the process lives.
std::array<std::string, 32>& Layers::Names() {
  if (Engine* e = Engine::TryCurrent()) return e->layerNames;
  static std::array<std::string, 32> withoutEngine = BuiltInNames();
  return withoutEngine;
}

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[layer];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 8 || layer >= 32 || name.empty()) return false;
  auto& slot = Names()[layer];
  if (!slot.empty() && slot != name) return false;
  slot = std::move(name);
  return true;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

}  // namespace inward
