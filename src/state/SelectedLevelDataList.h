#pragma once
// One selectable level of a mode list: its name, its configuration, its saved result and what it
// takes to unlock and play it. Filled in the scene or in data assets; no file of the game holds
// one. Every reference member may be null, as in the game's class.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/NrbfRecord.h"
#include "state/SceneReferences.h"
#include "state/SelectedLevelSavedData.h"

namespace inward {

struct SelectedLevelDataList {
  std::optional<std::string> name;
  std::optional<LevelConfigurationMap2> level;
  std::optional<SelectedLevelSavedData> saveData;
  std::int32_t unlockedRequirement = 0;
  std::int32_t cost = 0;
  std::int32_t bonus = 0;
  static constexpr std::string_view nrbfClassName = "SelectedLevelDataList";
  static constexpr auto NrbfFields() {
    using R = SelectedLevelDataList;
    return std::tuple{nrbf::Field{"name", &R::name},
                      nrbf::Field{"level", &R::level},
                      nrbf::Field{"saveData", &R::saveData},
                      nrbf::Field{"unlockedRequirement", &R::unlockedRequirement},
                      nrbf::Field{"cost", &R::cost},
                      nrbf::Field{"bonus", &R::bonus}};
  }
  bool operator==(const SelectedLevelDataList&) const = default;
};

}  // namespace inward
