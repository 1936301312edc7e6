/*
 * Turns each event into one line of JSON, appends it to a file in the data folder and keeps the
 * recent events in memory. Both public event calls end in Send, which formats through Line and
 * opens and closes the file for each event. The session id made at construction marks every line
 * of that client.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"

namespace inward {

namespace {

// Four 32-bit draws become 32 hex digits, zero-padded so that 0x2a gives "0000002a". Each write's
// terminator is overwritten by the next one, and the last lands in text[32].
std::string NewSessionId() {
  std::random_device device;
  char text[33];
  for (int i = 0; i < 4; ++i) std::snprintf(text + i * 8, 9, "%08x", static_cast<unsigned>(device()));
  return text;
}

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

Analytics::Analytics(Engine&) : sessionId(NewSessionId()) {}

Analytics& Analytics::Current() { return Engine::Current().Service<Analytics>(); }

std::string Analytics::FilePath() { return Files::PersistentDataPath() + "/analytics.jsonl"; }

void Analytics::CustomEvent(const std::string& name, std::vector<AnalyticsEntry> entries) {
  Send({Kind::Custom, name, std::move(entries)});
}

void Analytics::LevelStart(const std::string& name, std::vector<AnalyticsEntry> entries) {
  Send({Kind::LevelStart, name, std::move(entries)});
}

std::string Analytics::Line(const Event& event) const {
  nlohmann::json entries = nlohmann::json::object();
  for (const AnalyticsEntry& e : event.entries)
    std::visit([&](const auto& v) { entries[e.name] = v; }, e.value);
  const nlohmann::json line = {{"kind", event.kind == Kind::Custom ? "custom" : "levelStart"},
                               {"name", event.name},
                               {"entries", std::move(entries)},
                               {"time", UtcNow()},
                               {"session", sessionId}};
  // Replace, not throw, on text that is not UTF-8: an event never stops the game.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::Send(Event event) {
  // Formatted first, because the event is moved into `sent` below.
  const std::string line = Line(event) + "\n";
  if (sent.size() >= keptEvents) sent.erase(sent.begin());
  sent.push_back(std::move(event));
  const std::string path = FilePath();
  bool ok = false;
  if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Buffered data may fail to reach the file only at closing, so fclose counts too. It stands
    // left of && so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok && !warned) {
    warned = true;
    Debug::LogWarning("ANALYTICS EVENTS ARE NOT WRITTEN (" + path + ")");
  }
}

}  // namespace inward
