#pragma once
// What the benchmarks that build the game scene share: the shipped content, loaded once, and a
// data folder of the benchmark's own with the log kept off the terminal.
#include <filesystem>
#include <string>

#include "field/BoardContent.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "shooting/ShootingContent.h"

namespace inward::bench {

inline const BoardContent& ShippedBoard() {
  static const BoardContent c = BoardContent::LoadShipped();
  return c;
}
inline const ShootingContent& ShippedShooting() {
  static const ShootingContent s = ShootingContent::LoadShipped();
  return s;
}

// Once per process: saves go to a temporary folder named after the benchmark file.
inline void UseDataFolder(const std::string& name) {
  static const bool prepared = [&] {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    Files::SetPersistentDataPath(dir.string());
    Debug::SetEchoToStderr(false);
    return true;
  }();
  (void)prepared;
}

}  // namespace inward::bench
