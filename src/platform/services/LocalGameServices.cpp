#include "platform/services/LocalGameServices.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "codec/text/Utf8.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"

namespace inward {

namespace {

constexpr std::size_t idDigits = 16;
constexpr int maxSteps = 1'000'000;
constexpr std::size_t maxDateLength = 32;

bool IsProfileId(const std::string& id) {
  return id.size() == idDigits &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> NewProfileId() {
  unsigned char bytes[idDigits / 2];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    char reason[256];
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    Debug::LogError(std::string("GAME SERVICES: NO RANDOM ID CAN BE MADE: ") + reason);
    return std::nullopt;
  }
  static const char digits[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += digits[b >> 4];
    id += digits[b & 15];
  }
  return id;
}

std::string LoginName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name) {
    return found->pw_name;
  }
  if (const char* env = std::getenv("LOGNAME"); env && *env) return env;
  return {};
}

}  // namespace

LocalGameServices::LocalGameServices(Engine& e) : engine(e) {}

LocalGameServices::~LocalGameServices() {
  if (dirty) Save();
}

LocalGameServices& LocalGameServices::Current() { return Engine::Current().Service<LocalGameServices>(); }

std::string LocalGameServices::FilePath() { return Files::PersistentDataPath() + "/services.json"; }

std::string LocalGameServices::PlayerName() {
  std::string raw = Settings::GetString("services.playerName");
  if (raw.empty()) raw = LoginName();
  std::string name;
  for (char c : text::SanitizeUtf8(raw)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;  // a line break in a name would break the boards' line format
    name += c;
  }
  if (name.size() > maxNameBytes) {
    std::size_t cut = maxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "Player";
  name.erase(0, first);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void LocalGameServices::Initialise(std::vector<Definition> configuration) {
  definitions = std::move(configuration);
  initialised = true;
}

void LocalGameServices::Activate() {
  GameServices::Current().backEnd = [this](const GameServices::Call& call) { Record(call); };
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
  pending.push_back({engine.time.frameCount, std::move(done)});
}

void LocalGameServices::OnAfterUpdate() {
  if (pending.empty()) return;
  std::vector<Pending> due;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->frame < engine.time.frameCount) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    const bool ok = SignIn();
    if (p.done) p.done(ok);
  }
}

void LocalGameServices::OnEndOfFrame() {
  if (dirty) Save();
}

bool LocalGameServices::SignIn() {
  if (!initialised) {
    Debug::LogWarning("GAME SERVICES: AUTHENTICATION BEFORE INITIALISATION; NOT SIGNED IN");
    return false;
  }
  if (!signedIn) {
    const std::string path = FilePath();
    std::string error;
    std::optional<Profile> loaded;
    std::string readableId;
    if (const std::optional<std::string> text = Files::ReadText(path, maxFileBytes, &error)) {
      loaded = FromJson(*text, &error, &readableId);
    }
    if (!loaded) {
      if (!error.empty()) {
        // Kept for the player, and a fresh profile in its place; the id stays when it was readable.
        Debug::LogError("GAME SERVICES: " + path + " IS DAMAGED (" + error + "); A FRESH PROFILE IS MADE");
        if (Files::MoveAside(path, error).empty()) return false;
      }
      Profile fresh;
      if (IsProfileId(readableId)) {
        fresh.id = readableId;
      } else if (std::optional<std::string> id = NewProfileId()) {
        fresh.id = *id;
      } else {
        return false;
      }
      loaded = std::move(fresh);
      profile = *loaded;
      profile.name = PlayerName();
      if (!Save()) {
        profile = {};
        Debug::LogError("GAME SERVICES: THE PROFILE CANNOT BE KEPT (" + path + "); NOT SIGNED IN");
        return false;
      }
      Debug::Log("GAME SERVICES: A FRESH PROFILE FOR " + profile.id);
    } else {
      profile = std::move(*loaded);
    }
    signedIn = true;
  }
  // The setting may have changed since the profile was made: the name follows it.
  const std::string name = PlayerName();
  if (profile.name != name) {
    profile.name = name;
    dirty = true;
  }
  GameServices::Current().SetLocalPlayer({true, profile.name, profile.id});
  return true;
}

bool LocalGameServices::Save() {
  dirty = false;
  const std::string path = FilePath();
  Files::CreateDirectory(Files::PersistentDataPath());
  // A failed write is logged by the writer; the changes stay in memory and go with the next one.
  return Files::WriteAtomic(path, ToJson(profile));
}

std::string LocalGameServices::Now() const {
  const std::time_t now = clock ? clock() : std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

const LocalGameServices::Definition* LocalGameServices::Find(const std::string& id) const {
  for (const Definition& d : definitions)
    if (d.id == id) return &d;
  return nullptr;
}

int LocalGameServices::TotalSteps(const std::string& id) const {
  const Definition* d = Find(id);
  return d && d->kind == Definition::Kind::Achievement ? d->totalSteps : 0;
}

LocalGameServices::AchievementState LocalGameServices::Achievement(const std::string& id) const {
  if (!signedIn) return {};
  const auto it = profile.achievements.find(id);
  return it == profile.achievements.end() ? AchievementState{} : it->second;
}

void LocalGameServices::Record(const GameServices::Call& call) {
  using K = GameServices::Kind;
  if (!signedIn) {
    Debug::LogWarning("GAME SERVICES: NOT SIGNED IN; " + call.id + " IS NOT RECORDED");
    return;
  }
  const Definition* d = Find(call.id);
  const bool isEvent = call.kind == K::IncrementEvent;
  const bool fits = d && (d->kind == Definition::Kind::Event) == isEvent &&
                    (call.kind != K::IncrementAchievement || d->totalSteps > 0);
  if (!fits) {
    const std::string what = !d ? (isEvent ? "NO SUCH EVENT " : "NO SUCH ACHIEVEMENT ")
                             : isEvent ? "NOT AN EVENT: "
                             : d->kind == Definition::Kind::Event ? "NOT AN ACHIEVEMENT: "
                                                                  : "NOT AN INCREMENTAL ACHIEVEMENT: ";
    Debug::LogWarning("GAME SERVICES: " + what + call.id + "; DROPPED");
    return;
  }
  if (call.steps < 0) {
    Debug::LogWarning("GAME SERVICES: " + call.id + ": A NEGATIVE STEP COUNT; DROPPED");
    return;
  }
  if (isEvent) {
    long long& count = profile.events[call.id];
    count = std::min(std::numeric_limits<long long>::max() - call.steps, count) + call.steps;
  } else {
    AchievementState& a = profile.achievements[call.id];
    if (call.kind == K::IncrementAchievement) {
      a.steps = static_cast<int>(std::min<long long>(d->totalSteps, static_cast<long long>(a.steps) + call.steps));
    } else if (d->totalSteps > 0) {
      a.steps = d->totalSteps;
    }
    // The first date counts: a later unlock of an unlocked achievement changes nothing.
    const bool complete = d->totalSteps > 0 ? a.steps >= d->totalSteps : call.kind == K::UnlockAchievement;
    if (complete && a.unlocked.empty()) a.unlocked = Now();
  }
  dirty = true;
}

std::string LocalGameServices::ToJson(const Profile& p) {
  nlohmann::json events = nlohmann::json::object();
  for (const auto& [id, count] : p.events) events[id] = count;
  nlohmann::json achievements = nlohmann::json::object();
  for (const auto& [id, a] : p.achievements) {
    nlohmann::json entry = {{"steps", a.steps}};
    if (!a.unlocked.empty()) entry["unlocked"] = a.unlocked;
    achievements[id] = std::move(entry);
  }
  const nlohmann::json j = {{"version", 1},
                            {"id", p.id},
                            {"name", p.name},
                            {"events", std::move(events)},
                            {"achievements", std::move(achievements)}};
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<LocalGameServices::Profile> LocalGameServices::FromJson(const std::string& text, std::string* why,
                                                                      std::string* readableId) {
  std::string error;
  const auto refuse = [&](std::string reason) -> std::optional<Profile> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const std::optional<nlohmann::json> j = ParseBoundedJson(text, maxFileBytes, maxFileDepth, &error);
  if (!j) return refuse(error);
  if (!j->is_object()) return refuse("not an object");
  Profile p;
  const auto id = j->find("id");
  if (id != j->end() && id->is_string() && IsProfileId(id->get<std::string>())) {
    p.id = id->get<std::string>();
    if (readableId) *readableId = p.id;
  } else {
    return refuse("no id of 16 hexadecimal digits");
  }
  if (const auto name = j->find("name"); name != j->end()) {
    if (!name->is_string()) return refuse("the name is not text");
    p.name = name->get<std::string>();
  }
  const auto events = j->find("events");
  if (events != j->end()) {
    if (!events->is_object()) return refuse("\"events\" is not an object");
    for (const auto& [key, value] : events->items()) {
      if (!value.is_number_integer() || value.get<long long>() < 0) return refuse("event " + key + " is not a count");
      p.events[key] = value.get<long long>();
    }
  }
  const auto achievements = j->find("achievements");
  if (achievements != j->end()) {
    if (!achievements->is_object()) return refuse("\"achievements\" is not an object");
    for (const auto& [key, value] : achievements->items()) {
      if (!value.is_object()) return refuse("achievement " + key + " is not an object");
      AchievementState a;
      const auto steps = value.find("steps");
      if (steps != value.end()) {
        if (!steps->is_number_integer() || steps->get<long long>() < 0 || steps->get<long long>() > maxSteps) {
          return refuse("achievement " + key + ": steps is not a count");
        }
        a.steps = steps->get<int>();
      }
      const auto unlocked = value.find("unlocked");
      if (unlocked != value.end()) {
        if (!unlocked->is_string() || unlocked->get<std::string>().size() > maxDateLength) {
          return refuse("achievement " + key + ": the unlock date is not a date");
        }
        a.unlocked = unlocked->get<std::string>();
      }
      p.achievements[key] = std::move(a);
    }
  }
  return p;
}

}  // namespace inward
