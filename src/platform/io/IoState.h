#pragma once
// Internal to the io layer: what one IoContext holds. Only Debug, Settings and Files read it,
// always through detail::CurrentIoState().
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/io/IoContext.h"

namespace inward::detail {

struct IoState {
  // Debug log sinks. The file is shared with the contexts copied from this one until one of them
  // opens another.
  std::shared_ptr<std::ofstream> logFile;
  bool echoToStderr = true;

  // Settings: loaded on first use.
  bool settingsLoaded = false;
  nlohmann::json settings = nlohmann::json::object();
  std::set<std::string, std::less<>> privateKeys;

  // Persistent data path: the explicit one wins over the resolved (environment / system) one.
  std::string dataPathOverride;
  std::string resolvedDataPath;
};

}  // namespace inward::detail
