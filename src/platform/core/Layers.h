#pragma once
// Named layers (0..31) and layer masks. The built-in names are those the game's scenes expect;
// "Ignore Raycast" (2) is skipped by queries unless a mask asks for it.
// The names belong to the current engine: each new Engine starts with the built-in ones only.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace inward {

struct Layers {
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int UI = 5;
  static constexpr int AllMask = ~0;
  // Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastMask = ~(1 << IgnoreRaycast);

  // Index of a named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, empty when unnamed or out of range.
  static std::string LayerToName(int layer);
  // Names a free layer slot (8..31 are the game's); returns false if the index is taken or invalid.
  static bool Define(int layer, std::string name);
  // Mask of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);

  // The names every engine starts with.
  static std::array<std::string, 32> BuiltInNames();

private:
  static std::array<std::string, 32>& Names();
};

}  // namespace inward
