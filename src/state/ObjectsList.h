#pragma once
// A named list of scene objects (the toolkit's; filled in the scene, no file of the game holds
// one). The list and each of its entries may be null, as in the game's class.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"
#include "state/SceneReferences.h"

namespace inward {

struct ObjectsList {
  std::optional<std::string> name;
  std::optional<nrbf::NetList<std::optional<StoredGameObject>>> objectsList;
  static constexpr std::string_view nrbfClassName = "ObjectsList";
  static constexpr auto NrbfFields() {
    using R = ObjectsList;
    return std::tuple{nrbf::Field{"name", &R::name}, nrbf::Field{"objectsList", &R::objectsList}};
  }
  bool operator==(const ObjectsList&) const = default;
};

}  // namespace inward
