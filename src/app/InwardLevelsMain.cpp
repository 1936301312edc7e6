// inward-levels: runs the level cycle through the real generator and prints what it builds.
//   inward-levels [--mode time|hits] [--classic] [--seed N] [--from A] [--to B] [--png FILE]
// Levels 0..B are played as after cleared boards (each board emptied, then the next level); levels
// A..B are printed, one line each: level, block, target, cells (full cells when the energies were
// given), energy (the board's sum at the end), attempts, ms (wall time of the generation itself).
// --png writes a picture of the last board. Saves go to a temporary folder, never the player's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/HexaGrid.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/render/Renderer.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: inward-levels [options]\n"
               "  --mode time|hits   game mode (default time)\n"
               "  --classic          the classic variant\n"
               "  --seed N           random seed (default 1)\n"
               "  --from A           first level printed (default 0)\n"
               "  --to B             last level played and printed (default 15)\n"
               "  --png FILE         picture of the last board\n");
}

bool ParseInt(const char* s, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!end || *end != '\0' || v < 0 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace inward;
  bool time = true, classic = false;
  int seed = 1, from = 0, to = 15;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--mode" && hasValue) {
      const std::string m = argv[++i];
      if (m != "time" && m != "hits") {
        Usage();
        return 2;
      }
      time = m == "time";
    } else if (a == "--classic") {
      classic = true;
    } else if (a == "--seed" && hasValue && ParseInt(argv[i + 1], seed)) {
      ++i;
    } else if (a == "--from" && hasValue && ParseInt(argv[i + 1], from)) {
      ++i;
    } else if (a == "--to" && hasValue && ParseInt(argv[i + 1], to)) {
      ++i;
    } else if (a == "--png" && hasValue) {
      png = argv[++i];
    } else {
      Usage();
      return 2;
    }
  }
  if (from > to) {
    Usage();
    return 2;
  }

  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("inward-levels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  Files::SetPersistentDataPath(data.string());

  const BoardContent content = BoardContent::LoadShipped();
  if (!content.valid) {
    std::fprintf(stderr, "inward-levels: the board content did not load\n");
    return 1;
  }
  EngineOptions options;
  options.seed = static_cast<std::uint32_t>(seed);
  Engine engine(options);
  WS::lckScore = Mzc::GenerateLock("0", "levels-score");
  WS::currentPlusBalls = Mzc::GenerateLock("0", "levels-balls");
  WS::totalScoreModeTime = Mzc::GenerateLock("0", "levels-total-time");
  WS::totalScoreModeHits = Mzc::GenerateLock("0", "levels-total-hits");
  WS::crrentMode = time;
  WS::classicMode = classic;
  GameSceneBuilder::AddCamera(engine.ActiveScene(), content);
  FieldScene field = GameSceneBuilder::Build(engine.ActiveScene(), content);
  engine.Step();  // the board starts (and empties itself)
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
  std::filesystem::remove_all(data);
  return rc;
}
