#pragma once
// What a record of the game keeps of the scene when it is written to a stream: a scene object
// (`UnityEngine.GameObject`) or a scene component (`UnityEngine.Component`) by the name of its
// object, and an authored level configuration (`LevelConfigurationMap2`) by its class alone.
// The game fills these records in the scene, never from a file; in a file they carry only what
// identifies their target, so the records that hold them can be written and read like any other.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"

namespace inward {

// A scene object as a record member: the object's name (null for an unnamed one).
struct StoredGameObject {
  std::optional<std::string> name;
  static constexpr std::string_view nrbfClassName = "UnityEngine.GameObject";
  static constexpr auto NrbfFields() { return std::tuple{nrbf::Field{"name", &StoredGameObject::name}}; }
  bool operator==(const StoredGameObject&) const = default;
};

// A scene component as a record member: the name of the object it sits on.
struct StoredComponent {
  std::optional<std::string> name;
  static constexpr std::string_view nrbfClassName = "UnityEngine.Component";
  static constexpr auto NrbfFields() { return std::tuple{nrbf::Field{"name", &StoredComponent::name}}; }
  bool operator==(const StoredComponent&) const = default;
};

// The per-mode level configuration asset. No play operation reads it, so it has no members here;
// a record that refers to one keeps only whether it does.
struct LevelConfigurationMap2 {
  static constexpr std::string_view nrbfClassName = "LevelConfigurationMap2";
  static constexpr auto NrbfFields() { return std::tuple{}; }
  bool operator==(const LevelConfigurationMap2&) const = default;
};

}  // namespace inward
