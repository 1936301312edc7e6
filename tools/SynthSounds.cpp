// Writes the synthesised sound effects (SynthSounds.h) as WAV files.
//   synth-sounds [--out FOLDER] [--list]
#include <cstdio>
#include <cstring>
#include <string>

#include "SynthSounds.h"

// Returns 0 on success, 1 at the first file that cannot be written, leaving earlier ones in place,
// and 2 for bad arguments.
int main(int argc, char** argv) {
  std::string out = "assets/sounds";
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    // A trailing --out with no folder after it fails this test and ends in the usage message.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--list") == 0) {
      list = true;
    } else {
      std::fprintf(stderr, "usage: synth-sounds [options]\n  --out FOLDER  where the .wav files go (default assets/sounds)\n  --list        print the cues and exit\n");
      return 2;
    }
  }
  for (const auto& cue : inward::synth::Cues()) {
    if (list) {
      std::printf("%-10s %s\n", cue.name, cue.description);
      continue;
    }
    const auto bytes = inward::synth::EncodeWav(inward::synth::ToPcm16(inward::synth::Render(cue.name)));
    // The folder is not created here, so a missing one makes fopen fail.
    const std::string path = out + "/" + cue.name + ".wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A null f skips fwrite, and a short write counts as failure too.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      std::fprintf(stderr, "synth-sounds: cannot write %s\n", path.c_str());
      if (f) std::fclose(f);
      return 1;
    }
    std::fclose(f);
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  }
  return 0;
}
