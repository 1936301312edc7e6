/*
 * Records a run as its frame durations and the input events applied, and plays it back while
 * comparing the game's state with what was recorded. ReplayRecorder and ReplayPlayer are both
 * driven by BeforeFrame, which supplies the frame's delta, and then AfterFrame, which looks at the
 * state the frame left. Both read that state through Capture, CaptureEnd and StartOptions, so the
 * two sides stay comparable. ToJson and Parse mirror each other field by field and must be changed
 * together. Build, asset and save fingerprints let Refusals decide whether a recording fits this
 * installation before it is played.
 */
#include "app/Replay.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/BuildIdentity.h"
#include "game/OptionValues.h"
#include "platform/core/Engine.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/render/Renderer.h"
#include "shooting/LinealCustomRigidBody.h"
#include "shooting/NewBulletsController.h"
#include "state/Mzc.h"
#include "state/WS.h"

namespace inward {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// 64-bit FNV-1a: each byte is XORed in first and then multiplied by the prime. It finds
// differences between runs and is no cryptographic hash. Successive Add calls continue the same
// hash, so the order of the values matters.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void AddValue(T v) {
    // Hashes the value's bytes as they lie in memory, so T must be a plain type without padding.
    // Callers pass integers or the bit patterns of floating-point numbers.
    Add(&v, sizeof v);
  }
  std::string Hex() const {
    // Sixteen hex digits and the terminating zero. Leading zeros are kept, so the text has the
    // same length for every hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
  }
};

// Reads a stored number as an int. A missing lock or a lock without a value counts as 0, so
// captures also work before the game has filled its stores.
int Peek(const MezclaPtr& lock) {
  if (!lock) return 0;
  const std::optional<std::string> v = Mzc::Peek(*lock);
  return v ? Mzc::ToInt(*v) : 0;
}

// The recorded flags: name -> takes a value. --bot is the bot's policy, --mode the menu mode it plays.
struct RecordedFlag {
  std::string_view name;
  bool value;
};
// Parse refuses any flag that is not in this table. The bool must be right for a new entry: with
// false on a flag that has a value, Parse would take the value for the next flag and refuse the
// file.
constexpr RecordedFlag recordedFlags[] = {{"--play", true},  {"--classic", false}, {"--block", true},
                                          {"--autoplay", false}, {"--bot", true},  {"--games", true},
                                          {"--mode", true},  {"--size", true},  {"--scene", true}};

// ---- reading: every field checked before use; the first fault names the field.
struct Reader {
  std::string error;
  // Keeps the first message only. Callers rely on this: a check such as Uint reports the exact
  // cause, and the broader Fail that follows in the caller leaves it in place. It returns false so
  // that a check can end with `return Fail(...)`.
  bool Fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }
  // Looks up a member and checks its type, returning null after noting the reason. The pointer
  // leads into the parsed document and is valid only as long as that lives.
  const json* Field(const json& object, const char* name, json::value_t type) {
    auto it = object.find(name);
    if (it == object.end()) {
      Fail(std::string("\"") + name + "\" is missing");
      return nullptr;
    }
    // The number types nest: asking for a float accepts any number, and asking for an integer
    // accepts unsigned values too, because the parser stores a non-negative whole number as
    // unsigned. An exact type comparison would refuse a score of 5 where an integer is wanted.
    const bool ok = type == json::value_t::number_float ? it->is_number()
                    : type == json::value_t::number_unsigned ? it->is_number_unsigned()
                    : type == json::value_t::number_integer  ? it->is_number_integer()
                                                             : it->type() == type;
    if (!ok) {
      Fail(std::string("\"") + name + "\" has the wrong type");
      return nullptr;
    }
    return &*it;
  }
  bool Uint(const json& v, std::uint64_t max, std::uint64_t& out, const std::string& what) {
    // A negative number or one written with a fraction, such as 3.0, is not stored as unsigned and
    // is refused here, before the range is looked at.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > max) return Fail(what + " is not a count in 0.." + std::to_string(max));
    out = v.get<std::uint64_t>();
    return true;
  }
  bool Int(const json& v, long long min, long long max, int& out, const std::string& what) {
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
      return Fail(what + " is not a whole number in " + std::to_string(min) + ".." + std::to_string(max));
    }
    out = static_cast<int>(v.get<long long>());
    return true;
  }
  bool Real(const json& v, double min, double max, double& out, const std::string& what) {
    // `out` is written only after every check has passed, so a refused value never reaches the
    // caller's variable.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
      return Fail(what + " is not a number in range");
    }
    out = v.get<double>();
    return true;
  }
  bool HashText(const json& v, std::string& out, const std::string& what) {
    // Only the type and the length are checked, not the digits. The word HashFile gives for a file
    // it could not read must pass here as well.
    if (!v.is_string() || v.get_ref<const std::string&>().size() > 64) return Fail(what + " is not a hash");
    out = v.get<std::string>();
    return true;
  }
  bool Prints(const json& object, const char* name, Fingerprint& out) {
    const json* f = Field(object, name, json::value_t::object);
    if (!f) return false;
    // The limits on entries and on path length bound what a recording can make the program store.
    // A failure may leave `out` partly filled, which does no harm because Parse then drops the
    // whole ReplayData.
    if (f->size() > 4096) return Fail(std::string("\"") + name + "\" lists too many files");
    for (auto it = f->begin(); it != f->end(); ++it) {
      if (it.key().size() > 1024 || !HashText(*it, out[it.key()], std::string("\"") + name + "\" entry")) return false;
    }
    return true;
  }
};

}  // namespace

// ---- identity and fingerprints

std::string Replay::BuildIdentity() { return INWARD_BUILD_ID; }

// `takesValue` may be null, and it is left untouched when the flag is unknown.
bool Replay::IsRecordedFlag(std::string_view name, bool* takesValue) {
  for (const RecordedFlag& f : recordedFlags) {
    if (f.name == name) {
      if (takesValue) *takesValue = f.value;
      return true;
    }
  }
  return false;
}

std::string Replay::Hash(std::string_view bytes) {
  Fnv f;
  f.Add(bytes.data(), bytes.size());
  return f.Hex();
}

namespace {
std::string HashFile(const std::string& path) {
  // An unreadable file still gets an entry, so it shows up in the comparison as a difference from
  // a readable one instead of as a missing file.
  std::optional<Files::Bytes> bytes = Files::ReadAll(path, Replay::maxFileBytes);
  if (!bytes) return "unreadable";
  return Replay::Hash({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}
}  // namespace

Fingerprint Replay::AssetFingerprint(const std::string& assetsFolder) {
  Fingerprint out;
  namespace fs = std::filesystem;
  std::error_code ec;
  // With an error code the iterator does not throw. If the folder cannot be opened or a step
  // fails, the iterator becomes the end, the loop stops, and the warning below reports it while
  // the entries gathered so far are returned.
  fs::recursive_directory_iterator it(assetsFolder, fs::directory_options::none, ec), end;
  for (; !ec && it != end && out.size() < 512; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // The key is the path relative to the assets folder with forward slashes, so the same assets
    // give the same keys wherever the folder lies.
    out[fs::relative(it->path(), assetsFolder, ec).generic_string()] = HashFile(it->path().string());
  }
  if (ec) Debug::LogWarning("REPLAY: THE ASSETS (" + assetsFolder + ") COULD NOT ALL BE READ: " + ec.message());
  return out;
}

Fingerprint Replay::SaveFingerprint(const std::string& dataFolder) {
  Fingerprint out;
  const std::string saves = dataFolder + "/SaveData";
  for (const std::string& name : Files::ListFiles(saves)) out["SaveData/" + name] = HashFile(saves + "/" + name);
  // Without a settings.json there is no entry at all. Differ then reports the file as missing, or
  // as not there at recording time, depending on which side lacks it.
  if (Files::Exists(dataFolder + "/settings.json")) out["settings.json"] = HashFile(dataFolder + "/settings.json");
  // The environment's INWARD_SETTING_ values change the game as the files do (private values
  // are masked, and those are the build's, which nothing overrides).
  out[std::string(effectiveSettings)] = Hash(Settings::Describe());
  return out;
}

std::uint64_t ReplayData::FrameCount() const {
  // Sums the run lengths: runs of (3, 0.016) and (2, 0.020) make 5 frames.
  std::uint64_t n = 0;
  for (const auto& [frames, seconds] : deltas) n += frames;
  return n;
}

namespace {
// Appends one line per difference, in two passes: the first finds recorded entries that are
// missing or changed here, the second finds entries that exist only here. Equal maps add nothing.
void Differ(const char* what, const Fingerprint& recorded, const Fingerprint& here, std::vector<std::string>& out) {
  for (const auto& [path, hash] : recorded) {
    auto it = here.find(path);
    const std::string name = path == Replay::effectiveSettings ? "the settings in effect (the files' and INWARD_SETTING_ variables')"
                                                                 : std::string(what) + " " + path;
    if (it == here.end()) {
      out.push_back(name + " is missing here");
    } else if (it->second != hash) {
      out.push_back(name + " differs");
    }
  }
  for (const auto& [path, hash] : here) {
    if (!recorded.count(path)) out.push_back(std::string(what) + " " + path + " was not there when it was recorded");
  }
}
}  // namespace

// An empty result means the recording may be played. Differences in build and assets can be
// forced, differences in saves and settings cannot. With `forced`, a changed build and one changed
// save file give the save line as the result and put the build line into `forcedAway`. Without it
// both lines are returned, and `forcedAway` is not written.
std::vector<std::string> ReplayData::Refusals(const std::string& thisBuild, const Fingerprint& thisAssets,
                                              const Fingerprint& thisSaves, bool forced,
                                              std::vector<std::string>* forcedAway) const {
  std::vector<std::string> soft, hard;
  if (build != thisBuild) soft.push_back("it was recorded by build " + build + ", this is build " + thisBuild);
  Differ("asset", assets, thisAssets, soft);
  Differ("save file", saves, thisSaves, hard);
  if (!forced) {
    soft.insert(soft.end(), hard.begin(), hard.end());
    return soft;
  }
  if (forcedAway) *forcedAway = soft;
  return hard;
}

// ---- the file

std::string Replay::ToJson(const ReplayData& d) {
  // The ordered type keeps the members in the order written here, so the file starts with its
  // format version.
  ordered_json o;
  o["inwardReplay"] = formatVersion;
  o["build"] = d.build;
  o["version"] = d.version;
  o["assets"] = d.assets;
  o["seed"] = d.seed;
  o["flags"] = d.flags;
  o["screen"] = {d.screenWidth, d.screenHeight};
  o["headless"] = d.headless;
  o["saves"] = d.saves;
  o["startFrame"] = d.startFrame;
  o["start"] = d.start;
  ordered_json deltas = ordered_json::array();
  // Numbers are written with enough digits to read back as the same double. Playback depends on
  // that, since a slightly different delta would shift the game's clock and show up in the hashed
  // time.
  for (const auto& [frames, seconds] : d.deltas) deltas.push_back({frames, seconds});
  o["deltas"] = std::move(deltas);
  ordered_json events = ordered_json::array();
  for (const ReplayEvent& r : d.events) {
    const InputEvent& e = r.event;
    // An event is an array whose length depends on its type: 5 entries for a pointer, 3 for a key,
    // 2 for lost focus. Parse checks these exact lengths.
    ordered_json one = {r.frame, static_cast<int>(e.type)};
    switch (e.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::PointerMove:
        one.push_back(e.position.x);
        one.push_back(e.position.y);
        one.push_back(e.button);
        break;
      case InputEvent::Type::KeyDown:
      case InputEvent::Type::KeyUp: one.push_back(static_cast<int>(e.key)); break;
      case InputEvent::Type::FocusLost: break;
    }
    events.push_back(std::move(one));
  }
  o["events"] = std::move(events);
  ordered_json checkpoints = ordered_json::array();
  for (const ReplayCheckpoint& c : d.checkpoints) {
    // The ten values are told apart by position alone. Parse reads them by index, so a change in
    // order or number has to be made there too and needs a new format version.
    checkpoints.push_back({c.frame, c.score, c.block, c.fixedSteps, c.gameTime, c.timeScale, c.balls,
                           c.ballPositions, c.screenWidth, c.screenHeight});
  }
  o["checkpoints"] = std::move(checkpoints);
  o["end"] = {{"frame", d.end.frame},
              {"score", d.end.score},
              {"block", d.end.block},
              {"time", {d.end.topTime[0], d.end.topTime[1], d.end.topTime[2]}},
              {"hits", {d.end.topHits[0], d.end.topHits[1], d.end.topHits[2]}}};
  return o.dump() + "\n";
}

std::optional<ReplayData> Replay::Parse(std::string_view text, std::string* error) {
  Reader r;
  ReplayData d;
  // Hands the first noted reason to the caller, if it asked for one, and returns the empty result
  // that every failed check ends with.
  const auto failed = [&]() -> std::optional<ReplayData> {
    if (error) *error = r.error;
    return std::nullopt;
  };
  std::string why;
  std::optional<json> parsed = ParseBoundedJson(text, maxFileBytes, 6, &why);
  if (!parsed) {
    r.Fail("not a readable recording (" + why + ")");
    return failed();
  }
  const json& o = *parsed;
  if (!o.is_object()) {
    r.Fail("not a recording (no JSON object)");
    return failed();
  }
  const json* version = r.Field(o, "inwardReplay", json::value_t::number_unsigned);
  if (!version) return failed();
  // The version is compared before other fields are looked up, so a file of another format is
  // refused for its format and not for a member it happens to lack.
  if (*version != formatVersion) {
    r.Fail("format " + version->dump() + ", this build reads format " + std::to_string(formatVersion));
    return failed();
  }
  // All lookups run before the error is tested, which is enough because the reader keeps the first
  // reason. `start` is fetched without a check, since it matters only when `startFrame` is above
  // 0.
  const json *build = r.Field(o, "build", json::value_t::string), *appVersion = r.Field(o, "version", json::value_t::string),
             *seed = r.Field(o, "seed", json::value_t::number_unsigned), *flags = r.Field(o, "flags", json::value_t::array),
             *screen = r.Field(o, "screen", json::value_t::array),
             *headless = r.Field(o, "headless", json::value_t::boolean),
             *startFrame = r.Field(o, "startFrame", json::value_t::number_unsigned), *start = o.contains("start") ? &o["start"] : nullptr,
             *deltas = r.Field(o, "deltas", json::value_t::array), *events = r.Field(o, "events", json::value_t::array),
             *checkpoints = r.Field(o, "checkpoints", json::value_t::array), *end = r.Field(o, "end", json::value_t::object);
  // From here on the pointers are used without a null test, so this check has to stay ahead of
  // them.
  if (!r.error.empty()) return failed();
  if (!r.Prints(o, "assets", d.assets) || !r.Prints(o, "saves", d.saves)) return failed();
  if (build->get_ref<const std::string&>().size() > 128 || appVersion->get_ref<const std::string&>().size() > 64) {
    r.Fail("\"build\" or \"version\" is too long");
    return failed();
  }
  d.build = build->get<std::string>();
  d.version = appVersion->get<std::string>();
  std::uint64_t n = 0;
  // The count is read as 64 bits but limited to 32, so the cast below loses nothing.
  if (!r.Uint(*seed, 0xffffffffu, n, "\"seed\"")) return failed();
  d.seed = static_cast<std::uint32_t>(n);
  d.headless = headless->get<bool>();

  // Flags: only those a recorder writes, each value right after its flag.
  if (flags->size() > 32) {
    r.Fail("\"flags\" holds too many entries");
    return failed();
  }
  for (std::size_t i = 0; i < flags->size(); ++i) {
    const json& f = (*flags)[i];
    bool takesValue = false;
    if (!f.is_string() || !IsRecordedFlag(f.get<std::string>(), &takesValue)) {
      r.Fail("\"flags\" holds " + f.dump().substr(0, 64) + ", which no recording carries");
      return failed();
    }
    d.flags.push_back(f.get<std::string>());
    if (takesValue) {
      if (i + 1 >= flags->size() || !(*flags)[i + 1].is_string() || (*flags)[i + 1].get_ref<const std::string&>().size() > 32) {
        r.Fail("\"flags\": " + f.get<std::string>() + " lacks its value");
        return failed();
      }
      // The extra increment steps over the value. For "--block", "7", "--classic" the loop sees
      // index 0, takes index 1 as the value and continues with index 2.
      d.flags.push_back((*flags)[++i].get<std::string>());
    }
  }
  if (screen->size() != 2 || !r.Int((*screen)[0], 16, 8192, d.screenWidth, "\"screen\" width") ||
      !r.Int((*screen)[1], 16, 8192, d.screenHeight, "\"screen\" height")) {
    r.Fail("\"screen\" is not [width, height]");
    return failed();
  }

  // Deltas: runs of (frames >= 1, seconds in 0..1), at most maxFrames in all.
  std::uint64_t total = 0;
  for (const json& run : *deltas) {
    std::uint64_t frames = 0;
    double seconds = 0;
    if (!run.is_array() || run.size() != 2 || !r.Uint(run[0], maxFrames, frames, "a run of \"deltas\"") ||
        !r.Real(run[1], 0, 1, seconds, "a delta")) {
      r.Fail("\"deltas\" holds a run that is not [frames, seconds]");
      return failed();
    }
    // An empty run has to be refused: ReplayPlayer::BeforeFrame hands out a run's delta before it
    // counts, so a run of 0 frames would still play one frame that FrameCount does not include.
    // Uint has already limited `frames` to maxFrames, so the sum stays within twice that number.
    if (frames == 0 || total + frames > maxFrames) {
      r.Fail("\"deltas\" covers " + (frames == 0 ? std::string("an empty run") : "more than " + std::to_string(maxFrames) + " frames"));
      return failed();
    }
    total += frames;
    d.deltas.emplace_back(frames, seconds);
  }
  if (total == 0) {
    r.Fail("\"deltas\" holds no frame");
    return failed();
  }
  // 0 means the recorder never reached the point where it takes the starting options. In that case
  // `start` is ignored and playback skips that comparison.
  if (!r.Uint(*startFrame, total, d.startFrame, "\"startFrame\"")) return failed();
  if (d.startFrame > 0 && (!start || !start->is_object() || start->size() > 32)) {
    r.Fail("\"start\" is not the starting options");
    return failed();
  }
  if (start && d.startFrame > 0) d.start = ordered_json(*start);

  // Events: by frame, within the recording's frames.
  std::uint64_t lastFrame = 1;
  // Frame numbers begin at 1, the first number ReplayPlayer::BeforeFrame asks for, so an event at
  // frame 0 is refused as out of order.
  d.events.reserve(events->size());
  for (const json& e : *events) {
    ReplayEvent ev;
    int type = 0;
    // Events are numbered from 0 in messages, by how many have been accepted so far.
    const std::string what = "event " + std::to_string(d.events.size());
    if (!e.is_array() || e.size() < 2 || !r.Uint(e[0], total, ev.frame, what + " frame") ||
        !r.Int(e[1], 0, static_cast<int>(InputEvent::Type::FocusLost), type, what + " type")) {
      r.Fail(what + " is not [frame, type, ...]");
      return failed();
    }
    // Several events may share a frame and keep their order in the file: 4, 4, 7 passes, while 4,
    // 7, 6 fails at event 2. The player stops at the first event of a later frame, so an earlier
    // one behind it would be delivered late.
    if (ev.frame < lastFrame) {
      r.Fail(what + " is out of order (frame " + std::to_string(ev.frame) + ")");
      return failed();
    }
    lastFrame = ev.frame;
    ev.event.type = static_cast<InputEvent::Type>(type);
    switch (ev.event.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::PointerMove: {
        double x = 0, y = 0;
        // The limits keep the coordinates well inside float range for the cast below.
        if (e.size() != 5 || !r.Real(e[2], -1e6, 1e6, x, what + " x") || !r.Real(e[3], -1e6, 1e6, y, what + " y") ||
            !r.Int(e[4], 0, 2, ev.event.button, what + " button")) {
          r.Fail(what + " is not a pointer event [frame, type, x, y, button]");
          return failed();
        }
        ev.event.position = {static_cast<float>(x), static_cast<float>(y)};
        break;
      }
      case InputEvent::Type::KeyDown:
      case InputEvent::Type::KeyUp: {
        int key = 0;
        // Key 0 and everything from KeyCode::Count upwards are refused, so the cast gives a value
        // inside the enum's range.
        if (e.size() != 3 || !r.Int(e[2], 1, static_cast<int>(KeyCode::Count) - 1, key, what + " key")) {
          r.Fail(what + " is not a key event [frame, type, key]");
          return failed();
        }
        ev.event.key = static_cast<KeyCode>(key);
        break;
      }
      case InputEvent::Type::FocusLost:
        if (e.size() != 2) {
          r.Fail(what + " is not [frame, type]");
          return failed();
        }
        break;
    }
    d.events.push_back(ev);
  }

  // Checkpoints: one every checkpointEvery frames, every one of them there.
  if (checkpoints->size() != total / checkpointEvery) {
    // The division drops the remainder: with an interval of 100, a run of 250 frames needs exactly
    // 2 checkpoints, and the last 50 frames are covered by the end record.
    r.Fail("\"checkpoints\" holds " + std::to_string(checkpoints->size()) + " checkpoints, " +
           std::to_string(total) + " frames make " + std::to_string(total / checkpointEvery));
    return failed();
  }
  d.checkpoints.reserve(checkpoints->size());
  for (const json& c : *checkpoints) {
    ReplayCheckpoint k;
    const std::string what = "checkpoint " + std::to_string(d.checkpoints.size());
    double scale = 0;
    // A screen size of 0 is allowed here, unlike in "screen", because Capture fills the size in
    // only when there is a renderer.
    if (!c.is_array() || c.size() != 10 || !r.Uint(c[0], total, k.frame, what + " frame") ||
        !r.Int(c[1], INT32_MIN, INT32_MAX, k.score, what + " score") || !r.Int(c[2], 0, INT32_MAX, k.block, what + " block") ||
        !r.Uint(c[3], ~std::uint64_t{0}, k.fixedSteps, what + " fixed steps") || !r.HashText(c[4], k.gameTime, what + " game time") ||
        !r.Real(c[5], 0, 1e6, scale, what + " time scale") || !r.Int(c[6], 0, 1 << 20, k.balls, what + " balls") ||
        !r.HashText(c[7], k.ballPositions, what + " balls' positions") ||
        !r.Int(c[8], 0, 8192, k.screenWidth, what + " screen width") || !r.Int(c[9], 0, 8192, k.screenHeight, what + " screen height")) {
      r.Fail(what + " is not [frame, score, block, fixed steps, time, scale, balls, positions, width, height]");
      return failed();
    }
    // The checkpoint at index 0 belongs to frame checkpointEvery, the next to twice that. Since
    // none can be missing or moved, the player only has to look at the next one in the list.
    if (k.frame != (d.checkpoints.size() + 1) * checkpointEvery) {
      r.Fail(what + " is at frame " + std::to_string(k.frame) + ", not " + std::to_string((d.checkpoints.size() + 1) * checkpointEvery));
      return failed();
    }
    k.timeScale = static_cast<float>(scale);
    d.checkpoints.push_back(k);
  }

  const json *endFrame = r.Field(*end, "frame", json::value_t::number_unsigned), *score = r.Field(*end, "score", json::value_t::number_integer),
             *block = r.Field(*end, "block", json::value_t::number_integer), *top = r.Field(*end, "time", json::value_t::array),
             *hits = r.Field(*end, "hits", json::value_t::array);
  if (!r.error.empty()) return failed();
  // The end must lie on the last frame covered by the deltas, because the player takes the final
  // state once it has played that many frames.
  if (!r.Uint(*endFrame, total, d.end.frame, "\"end\" frame") || d.end.frame != total) {
    r.Fail("\"end\" is not at the last frame (" + std::to_string(total) + ")");
    return failed();
  }
  if (!r.Int(*score, INT32_MIN, INT32_MAX, d.end.score, "\"end\" score") || !r.Int(*block, 0, INT32_MAX, d.end.block, "\"end\" block"))
    return failed();
  if (top->size() != 3 || hits->size() != 3) {
    r.Fail("\"end\" top three is not three scores");
    return failed();
  }
  for (int i = 0; i < 3; ++i) {
    if (!r.Int((*top)[i], INT32_MIN, INT32_MAX, d.end.topTime[i], "\"end\" time top three") ||
        !r.Int((*hits)[i], INT32_MIN, INT32_MAX, d.end.topHits[i], "\"end\" hits top three"))
      return failed();
  }
  return d;
}

std::optional<ReplayData> Replay::Read(const std::string& path, std::string* error) {
  std::string why;
  std::optional<std::string> text = Files::ReadText(path, maxFileBytes, &why);
  if (!text) {
    // ReadText gave no text and no reason, which is taken to mean that the file does not exist.
    if (error) *error = why.empty() ? "there is no such file" : why;
    return std::nullopt;
  }
  return Parse(*text, error);
}

// ---- the game's state

ReplayCheckpoint Replay::Capture(Engine& engine) {
  // Takes the state after a finished frame. It only reads, so recording and playback can both call
  // it without changing the course of the game.
  ReplayCheckpoint c;
  const GameTime& t = engine.time;
  c.frame = t.frameCount;
  c.score = Peek(WS::lckScore);
  c.block = WS::currentBlock;
  c.fixedSteps = t.fixedStepCount;
  // Both clocks go into one hash by their exact bits. A drift too small to see in printed seconds
  // still changes the text, but the message can then only say that the time differs, not by how
  // much.
  Fnv time;
  time.AddValue(std::bit_cast<std::uint64_t>(t.time));
  time.AddValue(std::bit_cast<std::uint64_t>(t.fixedTime));
  c.gameTime = time.Hex();
  c.timeScale = t.timeScale;
  Fnv balls;
  // Positions are hashed in the order of the ball list, so the same balls in another order count
  // as a difference. Outside a scene with a ball controller, the hash of no data is stored, which
  // is the same on both sides.
  if (auto* set = engine.ActiveScene().FindObjectOfType<NewBulletsController>()) {
    for (const LinealCustomRigidBody* ball : set->ballsThatAreMoving) {
      if (!ball) continue;
      const Vector3 p = ball->transform->Position();
      balls.AddValue(std::bit_cast<std::uint32_t>(p.x));
      balls.AddValue(std::bit_cast<std::uint32_t>(p.y));
      ++c.balls;
    }
  }
  c.ballPositions = balls.Hex();
  if (const Renderer* r = engine.FindService<Renderer>()) {
    c.screenWidth = r->ScreenWidth();
    c.screenHeight = r->ScreenHeight();
  }
  return c;
}

// Used by the recorder and by the player at the same frame. The player compares the whole object,
// so adding or renaming a member makes existing recordings differ at their start.
ordered_json Replay::StartOptions() {
  return ordered_json{{"waitingOnline", OptionValues::waitingOnline},
                      {"waitingAuto", OptionValues::waitingAuto},
                      {"animateDisabled", OptionValues::animateDisabled},
                      {"trasparentDisabled", OptionValues::trasparentDisabled},
                      {"uploadTime", OptionValues::uploadTime},
                      {"uploadHits", OptionValues::uploadHits},
                      {"upgrade", Peek(WS::currentPlusBalls)},
                      {"startBlock", WS::currentLevelSkip},
                      {"timeMode", WS::crrentMode},
                      {"classic", WS::classicMode}};
}

// The frame is passed in because the two callers count differently: the recorder gives the number
// of deltas it stored, the player the engine's frame count.
ReplayEnd Replay::CaptureEnd(std::uint64_t frame) {
  ReplayEnd e;
  e.frame = frame;
  e.score = Peek(WS::lckScore);
  e.block = WS::currentBlock;
  const MezclaPtr* time[3] = {&WS::m1HighScoreSt, &WS::m1HighScoreNd, &WS::m1HighScoreRd};
  const MezclaPtr* hits[3] = {&WS::m2HighScoreSt, &WS::m2HighScoreNd, &WS::m2HighScoreRd};
  for (int i = 0; i < 3; ++i) {
    e.topTime[i] = Peek(*time[i]);
    e.topHits[i] = Peek(*hits[i]);
  }
  return e;
}

namespace {
// Appends one difference and nothing when the values are equal, so an empty text means a match.
// Two differences read "score 40 (recorded 50), block 3 (recorded 4)".
template <class T>
void Note(std::string& out, const char* name, const T& now, const T& recorded) {
  if (now == recorded) return;
  std::ostringstream s;
  s << (out.empty() ? "" : ", ") << name << " " << now << " (recorded " << recorded << ")";
  out += s.str();
}
std::string Three(const int (&v)[3]) {
  return std::to_string(v[0]) + "/" + std::to_string(v[1]) + "/" + std::to_string(v[2]);
}
}  // namespace

// The frame itself is not compared, since the player calls this only when the recorded
// checkpoint's frame has been reached.
std::string Replay::Compare(const ReplayCheckpoint& recorded, const ReplayCheckpoint& now) {
  std::string out;
  Note(out, "score", now.score, recorded.score);
  Note(out, "block", now.block, recorded.block);
  Note(out, "fixed steps", now.fixedSteps, recorded.fixedSteps);
  Note(out, "game time", now.gameTime, recorded.gameTime);
  if (std::bit_cast<std::uint32_t>(now.timeScale) != std::bit_cast<std::uint32_t>(recorded.timeScale)) {
    Note(out, "time scale", now.timeScale, recorded.timeScale);
  }
  Note(out, "balls in flight", now.balls, recorded.balls);
  Note(out, "balls' positions", now.ballPositions, recorded.ballPositions);
  Note(out, "screen width", now.screenWidth, recorded.screenWidth);
  Note(out, "screen height", now.screenHeight, recorded.screenHeight);
  return out;
}

std::string Replay::Compare(const ReplayEnd& recorded, const ReplayEnd& now) {
  std::string out;
  Note(out, "score", now.score, recorded.score);
  Note(out, "block", now.block, recorded.block);
  Note(out, "Time top three", Three(now.topTime), Three(recorded.topTime));
  Note(out, "Hits top three", Three(now.topHits), Three(recorded.topHits));
  return out;
}

// ---- recording

ReplayRecorder::ReplayRecorder(Application& application, ReplayData header) : app(application), data(std::move(header)) {
  // The hook holds a pointer to this recorder, which therefore must not move while it is set;
  // Finish and the destructor take it off. Events are noted when the game applies them and carry
  // that moment's frame count, which the player later matches.
  app.GetEngine().Service<Input>().onApplied = [this](const InputEvent& e) {
    data.events.push_back({app.GetEngine().time.frameCount, e});
  };
}

ReplayRecorder::~ReplayRecorder() {
  // The input service is looked up rather than demanded, so destruction also works when it no
  // longer exists.
  if (Input* input = app.GetEngine().FindService<Input>()) input->onApplied = nullptr;
}

double ReplayRecorder::BeforeFrame(double delta) {
  // Equal deltas in a row are joined into one run, compared by bits so that no rounding slips in.
  // Deltas of 0.016, 0.016, 0.016 and 0.020 become (3, 0.016) and (1, 0.020). This must run
  // exactly once per frame, as the run lengths are the recording's frame count.
  if (!data.deltas.empty() && std::bit_cast<std::uint64_t>(data.deltas.back().second) == std::bit_cast<std::uint64_t>(delta)) {
    ++data.deltas.back().first;
  } else {
    data.deltas.emplace_back(1, delta);
  }
  return delta;
}

bool ReplayRecorder::AfterFrame() {
  Engine& e = app.GetEngine();
  // The starting options are read two frames into the game scene, once its components have
  // started (the controller loads the stored options there).
  if (e.scenes.ActiveSceneIndex() == 1 && gameSceneSince == 0) gameSceneSince = e.time.frameCount;
  // If the game scene is first seen after frame 120, the options are taken after frame 122. The
  // test is for equality, so AfterFrame has to be called on every frame. `startFrame` stays 0
  // until then, which also keeps a later visit to the scene from overwriting them.
  if (data.startFrame == 0 && gameSceneSince > 0 && e.time.frameCount == gameSceneSince + 2) {
    data.startFrame = e.time.frameCount;
    data.start = Replay::StartOptions();
  }
  if (e.time.frameCount % Replay::checkpointEvery == 0) data.checkpoints.push_back(Replay::Capture(e));
  return true;
}

bool ReplayRecorder::Finish(const std::string& path) {
  // The hook comes off first, so that no further event can be added while the end is taken and the
  // file is written.
  app.GetEngine().Service<Input>().onApplied = nullptr;
  // Parse demands that this frame equals the sum of the deltas and that checkpoints lie on fixed
  // frames. Both hold when the recorder is attached before the engine's first frame, so that its
  // count and the engine's agree.
  data.end = Replay::CaptureEnd(data.FrameCount());
  if (data.FrameCount() == 0) {
    std::cerr << "inward: nothing was played, so nothing is recorded in " << path << "\n";
    return false;
  }
  if (!Files::WriteAtomic(path, std::string_view(Replay::ToJson(data)))) {
    std::cerr << "inward: the recording could not be written to " << path << "\n";
    Debug::LogError("REPLAY: THE RECORDING COULD NOT BE WRITTEN TO " + path);
    return false;
  }
  Debug::Log("REPLAY: " + std::to_string(data.FrameCount()) + " FRAMES AND " + std::to_string(data.events.size()) +
             " EVENTS RECORDED IN " + path);
  return true;
}

// ---- playing back

ReplayPlayer::ReplayPlayer(Application& application, ReplayData recording)
    : app(application), data(std::move(recording)), total(data.FrameCount()) {
  Input& input = app.GetEngine().Service<Input>();
  // Only the recorded events should reach the game; live input mixed in would make the run depart
  // from the recording.
  input.IgnoreSdlInput(true);
}

double ReplayPlayer::BeforeFrame(double) {
  // The engine still shows the last finished frame here, so the one about to run is one higher.
  // The caller's own delta is ignored, and the recorded one takes its place.
  const std::uint64_t frame = app.GetEngine().time.frameCount + 1;
  Input& input = app.GetEngine().Service<Input>();
  while (nextEvent < data.events.size() && data.events[nextEvent].frame <= frame) input.Queue(data.events[nextEvent++].event);
  if (deltaRun >= data.deltas.size()) return 0;  // past the end: AfterFrame has stopped the run
  const double delta = data.deltas[deltaRun].second;
  // Moves on once the run is used up: runs of (2, a) and (1, b) give a, a, b on successive calls,
  // and 0 after that.
  if (++usedOfRun >= data.deltas[deltaRun].first) {
    ++deltaRun;
    usedOfRun = 0;
  }
  return delta;
}

bool ReplayPlayer::AfterFrame() {
  Engine& e = app.GetEngine();
  played = e.time.frameCount;
  // This frame was set by the recorder in its own AfterFrame, so the options are read at the same
  // point of the run on both sides.
  if (!startCompared && data.startFrame > 0 && played == data.startFrame) {
    startCompared = true;
    const ordered_json now = Replay::StartOptions();
    // Both are converted to the plain type, which sorts its keys. The ordered type compares
    // members in sequence, and Parse has already sorted the recorded ones, so a direct comparison
    // would fail on order alone.
    if (json(now) != json(data.start)) {
      differedAt = played;
      difference = "the starting options are " + now.dump() + ", recorded " + data.start.dump();
      return false;
    }
  }
  // This comes before the end check, so when the last frame also carries a checkpoint, its more
  // detailed difference is the one reported.
  if (nextCheckpoint < data.checkpoints.size() && data.checkpoints[nextCheckpoint].frame == played) {
    const std::string d = Replay::Compare(data.checkpoints[nextCheckpoint++], Replay::Capture(e));
    if (!d.empty()) {
      differedAt = played;
      difference = d;
      return false;
    }
  }
  if (played >= total) {
    // Set even if the final state differs. Outcome looks at `differedAt` first, so such a run is
    // still reported as different.
    finished = true;
    const std::string d = Replay::Compare(data.end, Replay::CaptureEnd(played));
    if (!d.empty()) {
      differedAt = played;
      difference = "at the end: " + d;
    }
    return false;
  }
  return true;
}

int ReplayPlayer::Outcome(std::ostream& out, std::ostream& err) const {
  // 0 stands for no difference, which works because AfterFrame sets this only after a frame has
  // been played. Return 3 covers both a difference and a run that stopped early; 0 is returned
  // only for a complete match.
  if (differedAt > 0) {
    err << "REPLAY DIFFERS FROM THE RECORDING AT FRAME " << differedAt << ": " << difference << "\n";
    Debug::LogError("REPLAY DIFFERS FROM THE RECORDING AT FRAME " + std::to_string(differedAt) + ": " + difference);
    return 3;
  }
  // Reached when the run was stopped from elsewhere before the recorded end, although every
  // comparison up to that frame agreed.
  if (!finished) {
    err << "REPLAY DIFFERS FROM THE RECORDING AT FRAME " << played << ": the run ended there, the recording goes on to frame "
        << total << "\n";
    Debug::LogError("REPLAY ENDED AT FRAME " + std::to_string(played) + ", BEFORE THE RECORDING'S END AT " + std::to_string(total));
    return 3;
  }
  out << "REPLAY MATCHES THE RECORDING AT FRAME " << total << "\n";
  Debug::Log("REPLAY MATCHES THE RECORDING AT FRAME " + std::to_string(total));
  return 0;
}

}  // namespace inward
