#pragma once
// Analytics: the game's analytics client. Each event is appended as one JSON line to
// "analytics.jsonl" in the data folder:
//   {"kind":"custom","name":"ReachedLevel","entries":{"ReachedLevel":3},"time":"2026-12-24T13:40:00Z",
//    "session":"5f0c..."}
// Nothing leaves the machine. The latest events sent in this engine's life are also kept in
// memory (Sent()), which is what tests read. A line that cannot be written is logged once per session and
// the game goes on.
//
//   Analytics::Current().CustomEvent("ReachedLevel", {{"ReachedLevel", 3}});
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"

namespace inward {

struct AnalyticsEntry {
  std::string name;
  std::variant<int, std::string> value;
};

class Analytics : public EngineService {
public:
  enum class Kind { Custom, LevelStart };
  struct Event {
    Kind kind = Kind::Custom;
    std::string name;
    std::vector<AnalyticsEntry> entries;
  };

  explicit Analytics(Engine& engine);
  // The current engine's client.
  static Analytics& Current();

  void CustomEvent(const std::string& name, std::vector<AnalyticsEntry> entries);
  void LevelStart(const std::string& name, std::vector<AnalyticsEntry> entries);

  // The latest events of this engine's life, oldest first: a long session keeps only the last
  // `keptEvents`, so memory stays flat however long the game runs (the file has them all).
  static constexpr std::size_t keptEvents = 256;
  const std::vector<Event>& Sent() const { return sent; }
  // Random, fresh for each engine: tells one run's lines from another's.
  const std::string& SessionId() const { return sessionId; }
  // "analytics.jsonl" in the data folder.
  static std::string FilePath();
  // One event as the line written for it (no newline).
  std::string Line(const Event& event) const;

private:
  void Send(Event event);
  std::vector<Event> sent;
  std::string sessionId;
  bool warned = false;
};

}  // namespace inward
