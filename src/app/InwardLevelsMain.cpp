// inward-levels: runs the level cycle through the real generator and prints what it builds.
//   inward-levels [--mode time|hits] [--classic] [--seed N] [--from A] [--to B] [--png FILE]
// Levels 0..B are played as after cleared boards (each board emptied, then the next level); levels
// A..B are printed, one line each: level, block, target, cells (full cells when the energies were
// given), energy (the board's sum at the end), attempts, ms (wall time of the generation itself).
// --png writes a picture of the last board. Saves go to a fresh temporary folder, never the player's,
// and it is removed on every way out. Exit codes: 0 done, 1 no temporary folder, content that did not
// load, a level not built or no picture written, 2 a bad command line (the reason, then the usage).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/HexaGrid.h"
#include "platform/io/CommandLine.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/render/Renderer.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace {

// Past this the board's energy sum no longer fits the cells' integers (the target grows with the
// square of the level past the tables); no game comes near it.
constexpr int maxLevel = 5000;

// The save folder of the run: made fresh under the system's temporary folder, removed on every way out.
class TemporaryFolder {
public:
  // False (with the reason on stderr) when no folder can be made there.
  bool Make() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
      std::fprintf(stderr, "inward-levels: no temporary folder (TMPDIR=%s): %s\n", EnvOrUnset("TMPDIR"),
                   ec.message().c_str());
      return false;
    }
    std::string pattern = (base / "inward-levels-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::fprintf(stderr, "inward-levels: cannot make a temporary folder in %s: %s\n", base.string().c_str(),
                   std::strerror(errno));
      return false;
    }
    path = pattern;
    return true;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;

private:
  static const char* EnvOrUnset(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "(unset)";
  }
};

bool ParseLevel(const std::string& text, int& out) {
  int v = 0;
  if (!inward::CommandLine::ParseInt(text, v) || v < 0 || v > maxLevel) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace inward;
  bool time = true, classic = false;
  std::uint32_t seed = 1;
  int from = 0, to = 15;
  std::string png;
  CommandLine cl("inward-levels", "plays the level cycle through the real generator and prints each level");
  cl.AddOption("--mode", "time|hits", "game mode (default time)", [&](const std::string& v) {
    if (v != "time" && v != "hits") return false;
    time = v == "time";
    return true;
  });
  cl.AddFlag("--classic", "the classic variant", [&] { classic = true; });
  cl.AddOption("--seed", "N", "seed of the random source (0..4294967295, default 1)", [&](const std::string& v) {
    unsigned long s = 0;
    if (!CommandLine::ParseUInt32(v, s)) return false;
    seed = static_cast<std::uint32_t>(s);
    return true;
  });
  const std::string levels = " (0.." + std::to_string(maxLevel) + ")";
  cl.AddOption("--from", "A", "first level printed" + levels + ", default 0",
               [&](const std::string& v) { return ParseLevel(v, from); });
  cl.AddOption("--to", "B", "last level played and printed" + levels + ", default 15",
               [&](const std::string& v) { return ParseLevel(v, to); });
  cl.AddOption("--png", "FILE", "picture of the last board", [&](const std::string& v) {
    png = v;
    return !v.empty();
  });
  if (const CommandLine::Result r = cl.Parse(argc, argv, std::cout, std::cerr); !r.run) return r.exitCode;
  if (from > to) {
    std::fprintf(stderr, "inward-levels: --from %d is past --to %d\n", from, to);
    cl.PrintUsage(std::cerr);
    return CommandLine::usageExitCode;
  }

  TemporaryFolder data;
  if (!data.Make()) return 1;
  Files::SetPersistentDataPath(data.path);

  const BoardContent content = BoardContent::LoadShipped();
  if (!content.valid) {
    std::fprintf(stderr, "inward-levels: the board content in %s/board did not load\n", AssetsFolder().c_str());
    return 1;
  }
  EngineOptions options;
  options.seed = seed;
  Engine engine(options);
  WS::lckScore = Mzc::GenerateLock("0", "levels-score");
  WS::currentPlusBalls = Mzc::GenerateLock("0", "levels-balls");
  WS::totalScoreModeTime = Mzc::GenerateLock("0", "levels-total-time");
  WS::totalScoreModeHits = Mzc::GenerateLock("0", "levels-total-hits");
  WS::crrentMode = time;
  WS::classicMode = classic;
  // Records far ahead: a new record would be saved (and flushed to disk) at every level, which is
  // no part of generation and cost more than it once the levels were fast.
  WS::reachBlockTime = WS::reachBlockHits = WS::reachBlockTimeClassic = WS::reachBlockHitsClassic = maxLevel + 2;
  GameSceneBuilder::AddCamera(engine.ActiveScene(), content);
  FieldScene field = GameSceneBuilder::Build(engine.ActiveScene(), content);
  engine.Step();  // the board starts (and empties itself)
  // The mode again after the scene's first frame, whose start-up may have chosen its own.
  WS::crrentMode = time;
  WS::classicMode = classic;
  bool done = false;
  field.generator->onGenerated = [&] { done = true; };
  field.generator->RestartStoredBlocks();

  std::printf("%5s %5s %8s %5s %8s %8s %7s\n", "level", "block", "target", "cells", "energy", "attempts", "ms");
  for (int level = 0; level <= to; ++level) {
    field.grid->SetAllBricksEmpty();
    done = false;
    field.generator->InputBlock();
    for (int f = 0; f < 100 && !done; ++f) engine.Step();
    if (!done) {
      std::fprintf(stderr, "inward-levels: level %d was not built\n", level);
      return 1;
    }
    const BricksGenerator::Report& r = field.generator->lastReport;
    if (level >= from) {
      std::printf("%5d %5d %8.0f %5d %8d %8d %7.3f%s\n", r.level, WS::currentBlock, r.target, r.cells, r.energy,
                  r.attempts, r.ms, r.bounded ? "  (bounded)" : "");
    }
  }
  int rc = 0;
  if (!png.empty()) {
    Renderer& renderer = Renderer::Current();
    renderer.SetOffscreenSize(540, 960);
    const Picture picture = renderer.RenderPicture();
    if (picture.Empty() || !picture.SavePng(png)) {
      std::fprintf(stderr, "inward-levels: no picture written to %s\n", png.c_str());
      rc = 1;
    }
  }
  return rc;
}
