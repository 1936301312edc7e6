#pragma once
// Debug log: every failure the game reports goes through here.
// Messages go to stderr and, once a data folder is known, to "inward.log" in it.
// The sinks (log file, stderr echo) belong to the current IoContext: what an engine sets ends with
// it. Tests install a LogCapture to assert on what was logged; a capture hears every context.
#include <string>
#include <string_view>
#include <vector>

namespace inward {

enum class LogLevel { Log, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

struct Debug {
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Opens (appends to) the log file; an empty path closes it. Failure to open is reported on stderr only.
  static void SetLogFile(const std::string& path);
  // When false, nothing goes to stderr (the file and captures still get everything).
  static void SetEchoToStderr(bool echo);
};

// Collects every message written while it lives; captures nest (innermost and outer ones all receive).
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries; }
  // True when some message contains `text`.
  bool Contains(std::string_view text) const;
  // Number of messages that contain `text`.
  int Count(std::string_view text) const;
  void Clear() { entries.clear(); }

private:
  friend struct Debug;
  std::vector<LogEntry> entries;
};

}  // namespace inward
