#pragma once
// A scene component to find (the toolkit's; filled in the scene, no file of the game holds one).
// `find` may be null, as in the game's class.
#include <optional>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"
#include "state/SceneReferences.h"

namespace inward {

struct ObjectName {
  std::optional<StoredComponent> find;
  static constexpr std::string_view nrbfClassName = "ObjectName";
  static constexpr auto NrbfFields() { return std::tuple{nrbf::Field{"find", &ObjectName::find}}; }
  bool operator==(const ObjectName&) const = default;
};

}  // namespace inward
