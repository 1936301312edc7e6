#pragma once
// What the benchmarks that build the game scene share: the shipped content, loaded once, and a
// data folder of the benchmark's own with the log kept off the terminal.
#include <filesystem>
#include <set>
#include <string>

#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "platform/core/Engine.h"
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

// Saves go to a temporary folder named after the benchmark file, emptied the first time a process
// asks for it, so every run plays from the same saves (a folder kept from an earlier run would
// carry its ball upgrade into the games and move the figures).
inline void UseDataFolder(const std::string& name) {
  static std::set<std::string> emptied;
  const auto dir = std::filesystem::temp_directory_path() / name;
  if (emptied.insert(name).second) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::create_directories(dir);
  Files::SetPersistentDataPath(dir.string());
  Debug::SetEchoToStderr(false);
}

// The game just started by its START button now plays block `block` instead of the first: a first
// board holds a handful of bricks, a later one a full board (what the frame benchmarks measure).
inline void PlayBlock(Engine& engine, BricksGenerator& generator, HexaGrid& grid, int block) {
  generator.skipLevels = block;
  generator.RestartStoredBlocks();
  generator.InputBlock();
  for (int i = 0; i < 240 && grid.CountTotalBricks() == 0; ++i) engine.Step();
  for (int i = 0; i < 30; ++i) engine.Step();  // the board's energies dealt, the danger ring placed
}

}  // namespace inward::bench
