#pragma once
// Replays: a run of the game kept as its seed, flags and every frame's input, and played back to
// the very same result.
//
//   --record FILE: ReplayRecorder watches the run (Application's frame observer, the input's
//   onApplied) and writes one compact JSON file when the run ends:
//     {"inwardReplay": 1, "build": commit[-dirty-digest]|"unknown", "version", "assets": {path: hash},
//      "seed", "flags": [the play-shaping flags], "screen": [w, h], "headless",
//      "saves": {"SaveData/NAME" | "settings.json": hash}, "start": {the stored options, the ball
//      upgrade, the start block}, "startFrame", "deltas": [[frames, seconds], ...] (run-length),
//      "events": [[frame, type, x, y, button] | [frame, type, key] | [frame, type], ...],
//      "checkpoints": [[frame, score, block, fixedSteps, gameTimeHash, timeScale, balls,
//                       ballsHash, screenW, screenH], ...] (every 60th frame),
//      "end": {"frame", "score", "block", "time": [top three], "hits": [top three]}}
//   --replay FILE: Replay::Read checks the file (bounded, every field typed and in range), main
//   compares build, assets and saves (ReplayData::Refusals), and ReplayPlayer runs the recorded
//   frames with the recorded deltas, feeding the recorded events through the input's script in
//   the frame they came in, while the window's own input and the bot's hands are off. It stops at
//   the first checkpoint that differs, and at the last frame compares the end.
//
// Every event is kept, the bot's scripted taps and keys too, so a bot's run replays without the
// bot. Hashes are 64-bit FNV-1a in hexadecimal: they tell files and states apart, they are not
// a defence against a forger (a forged file can only replay some game on this machine).
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Application.h"
#include "platform/ui/Input.h"

namespace inward {

struct ReplayCheckpoint {
  std::uint64_t frame = 0;
  int score = 0;  // the running game's score (0 outside a game)
  int block = 0;
  std::uint64_t fixedSteps = 0;
  std::string gameTime;  // hash of the bits of scaled game time and fixed time
  float timeScale = 1;
  int balls = 0;              // balls in flight
  std::string ballPositions;  // hash of the bits of every flying ball's position, in launch order
  int screenWidth = 0, screenHeight = 0;
};

struct ReplayEnd {
  std::uint64_t frame = 0;
  int score = 0, block = 0;
  int topTime[3] = {0, 0, 0};
  int topHits[3] = {0, 0, 0};
};

struct ReplayEvent {
  std::uint64_t frame = 0;
  InputEvent event;
};

using Fingerprint = std::map<std::string, std::string>;  // relative path -> hash

struct ReplayData {
  std::string build;    // Replay::BuildIdentity() of the recording program
  std::string version;  // Application::Version()
  Fingerprint assets;
  std::uint32_t seed = 0;
  std::vector<std::string> flags;  // e.g. {"--play", "time", "--autoplay", "--games", "1"}
  int screenWidth = 0, screenHeight = 0;
  bool headless = true;
  Fingerprint saves;
  std::uint64_t startFrame = 0;     // the frame the starting options were read (0: never)
  nlohmann::ordered_json start;     // the starting options; null when the game scene never ran
  std::vector<std::pair<std::uint64_t, double>> deltas;  // runs of (frames, real seconds)
  std::vector<ReplayEvent> events;  // by frame, in the order they were applied
  std::vector<ReplayCheckpoint> checkpoints;
  ReplayEnd end;

  std::uint64_t FrameCount() const;  // the frames the deltas cover
  // What keeps this recording from replaying here: one line for the build when it differs, one
  // for each asset and save file that differs, is missing or is extra. Empty: it may replay.
  // `forced` drops the build's and the assets' lines (--replay-force); the saves always count.
  std::vector<std::string> Refusals(const std::string& build, const Fingerprint& assets, const Fingerprint& saves,
                                    bool forced, std::vector<std::string>* forcedAway = nullptr) const;
};

namespace Replay {

constexpr int formatVersion = 1;
constexpr std::size_t maxFileBytes = 32u << 20;
constexpr std::uint64_t maxFrames = 20'000'000;  // about 90 hours at 60 frames a second
constexpr std::uint64_t checkpointEvery = 60;    // frames

// The build this program is: the git commit it was built from ("-dirty-" and a digest of the changes
// when the tree had any), or "unknown" when it was built outside a repository.
std::string BuildIdentity();
// The flags a recording carries, the only ones a replay takes from its file: they change the
// game, never where the run writes. `takesValue` says whether a value follows.
bool IsRecordedFlag(std::string_view name, bool* takesValue = nullptr);
// Hash of every play-shaping asset (the JSON files under `assetsFolder`, at most 512), by path
// relative to it.
Fingerprint AssetFingerprint(const std::string& assetsFolder);
// Hash of every file in `dataFolder`/SaveData and of `dataFolder`/settings.json when present, as
// "SaveData/NAME" and "settings.json", and of the settings in effect (every layer, the
// environment's too) as effectiveSettings. An unreadable file hashes as "unreadable".
constexpr std::string_view effectiveSettings = "settings in effect";
Fingerprint SaveFingerprint(const std::string& dataFolder);
std::string Hash(std::string_view bytes);

// The file's text (compact JSON, one line).
std::string ToJson(const ReplayData& data);
// The recording in `text`, or nullopt with the reason in `error` ("line: what is wrong"): text
// over maxFileBytes, not JSON, another format version, a field missing or of the wrong type,
// counts out of range, frames out of order, a flag no recorder writes.
std::optional<ReplayData> Parse(std::string_view text, std::string* error);
std::optional<ReplayData> Read(const std::string& path, std::string* error);

// The state a checkpoint keeps, of the current engine now.
ReplayCheckpoint Capture(Engine& engine);
// The starting options: the stored option values, the ball upgrade and the start block.
nlohmann::ordered_json StartOptions();
ReplayEnd CaptureEnd(std::uint64_t frame);
// What differs between a recorded checkpoint and one taken now ("score 40 (recorded 35), balls
// ..."); empty when they agree.
std::string Compare(const ReplayCheckpoint& recorded, const ReplayCheckpoint& now);
std::string Compare(const ReplayEnd& recorded, const ReplayEnd& now);

}  // namespace Replay

// Keeps a run as it is played. Made after the application, before Start; Finish writes the file.
class ReplayRecorder : public FrameObserver {
public:
  // `header` carries build, assets, seed, flags, saves (taken before the game reads them).
  ReplayRecorder(Application& app, ReplayData header);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  double BeforeFrame(double realDeltaSeconds) override;
  bool AfterFrame() override;
  // Adds the end and writes the file (atomically). False (logged, on stderr) when it cannot.
  bool Finish(const std::string& path);
  // The recording so far; main adds the flags and the screen once the window is open.
  ReplayData& Data() { return data; }

private:
  Application& app;
  ReplayData data;
  std::uint64_t gameSceneSince = 0;  // the first frame in the game scene
};

// Plays a recording back. Made after the application, before Start (which it needs for the
// input); Outcome after Run says how it went.
class ReplayPlayer : public FrameObserver {
public:
  ReplayPlayer(Application& app, ReplayData data);
  ~ReplayPlayer() override = default;

  double BeforeFrame(double realDeltaSeconds) override;
  bool AfterFrame() override;
  // 0 "REPLAY MATCHES THE RECORDING AT FRAME n" on `out`; 3 with the frame and what differed on
  // `err` (a checkpoint, the starting options, the end, or a run that ended early).
  int Outcome(std::ostream& out, std::ostream& err) const;

private:
  Application& app;
  ReplayData data;
  std::uint64_t total = 0;
  std::size_t deltaRun = 0;       // the run of deltas of the next frame
  std::uint64_t usedOfRun = 0;    // frames of that run already played
  std::size_t nextEvent = 0;
  std::size_t nextCheckpoint = 0;
  bool startCompared = false;
  std::uint64_t played = 0;
  std::uint64_t differedAt = 0;  // 0: nothing differed
  std::string difference;
  bool finished = false;
};

}  // namespace inward
