#pragma once
// LocalGameServices: the desktop's stand-in for a platform game service. The player is a local
// profile, "services.json" in the data folder: a random id made once (16 hex digits), the name,
// the events with their counts and the achievements with their steps and the dates they were
// unlocked. It does what the game asks of such a service, in the order a platform client wants:
//
//   LocalGameServices& s = LocalGameServices::Current();
//   s.Initialise(definitions);        // the service's project configuration: ids, kinds, steps
//   s.Activate();                     // GameServices passes its calls here from now on
//   s.Authenticate([](bool ok) { ... });  // reported a frame later, never inside the call
//
// Authentication reads the profile (or makes one) and, on success, sets GameServices' local
// player {signed in, name, id}. The name is the setting "services.playerName", or the login name
// when the setting is empty. Calls while signed out, for ids outside the configuration or of the
// wrong kind are dropped with a log line, as a platform service refuses them. What a call changes
// is written at the end of the frame (and when the engine ends), through the atomic writer.
//
// A damaged profile (not JSON, past its bounds, a member of the wrong type) is logged and kept
// aside (Files::MoveAside, never overwritten); a fresh profile takes its place, with the old id
// when that could still be read, so the player keeps the same identity online.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"

namespace inward {

class LocalGameServices : public EngineService {
public:
  struct Definition {
    enum class Kind { Event, Achievement };
    std::string id;
    Kind kind = Kind::Achievement;
    int totalSteps = 0;  // an achievement of more than 0 steps is incremental
  };
  struct AchievementState {
    int steps = 0;         // incremental: the steps gathered, at most the total
    std::string unlocked;  // UTC date and time of the unlock ("2027-01-02T23:03:17Z"); empty: locked
    bool operator==(const AchievementState&) const = default;
  };
  struct Profile {
    std::string id;
    std::string name;
    std::map<std::string, long long> events;
    std::map<std::string, AchievementState> achievements;
  };

  // The file's bounds: far above what 16 ids need, low enough that a hostile file costs nothing.
  static constexpr std::size_t maxFileBytes = 256 * 1024;
  static constexpr int maxFileDepth = 4;
  static constexpr std::size_t maxNameBytes = 40;

  explicit LocalGameServices(Engine& engine);
  // Writes what is not written yet.
  ~LocalGameServices() override;
  static LocalGameServices& Current();

  // The configuration replaces any earlier one. Authentication needs it.
  void Initialise(std::vector<Definition> configuration);
  bool IsInitialised() const { return initialised; }
  // Sets GameServices' back end to this provider.
  void Activate();
  // Signs the local player in: `done(true)` once the profile is read or made and kept, `done(false)`
  // when the service is not initialised or no profile can be kept (a folder that cannot be written,
  // no random source). `done` runs in the update phase of a later frame (after the frame of the call),
  // so it may touch the scene; it is dropped when the engine ends first.
  void Authenticate(std::function<void(bool)> done);
  bool IsSignedIn() const { return signedIn; }

  // The signed-in profile; empty while signed out.
  const Profile& CurrentProfile() const { return profile; }
  // The state of an achievement of the signed-in player; a locked one without steps when signed
  // out or never reported.
  AchievementState Achievement(const std::string& id) const;
  // 0 for a standard achievement or an id outside the configuration.
  int TotalSteps(const std::string& id) const;

  // "services.json" in the data folder.
  static std::string FilePath();
  // The player's name: the setting, else the login name (getpwuid, then LOGNAME), else "Player";
  // control characters dropped, cut to maxNameBytes at a character boundary.
  static std::string PlayerName();
  // The profile as the file holds it, and back (nullopt with `why` when the text is not a profile).
  static std::string ToJson(const Profile& profile);
  static std::optional<Profile> FromJson(const std::string& text, std::string* why, std::string* readableId);

  // Seconds since the epoch for unlock dates; the system clock unless a test sets it.
  std::function<std::time_t()> clock;

  void OnAfterUpdate() override;
  void OnEndOfFrame() override;

private:
  void Record(const GameServices::Call& call);
  bool SignIn();
  bool Save();
  std::string Now() const;
  const Definition* Find(const std::string& id) const;

  Engine& engine;
  std::vector<Definition> definitions;
  bool initialised = false;
  bool signedIn = false;
  bool dirty = false;
  Profile profile;
  struct Pending {
    std::uint64_t frame;  // the frame of the call: answered in a later one
    std::function<void(bool)> done;
  };
  std::vector<Pending> pending;
};

}  // namespace inward
