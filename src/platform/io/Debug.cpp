/*
 * Sends each message to stderr, the log file and the live captures. Echo flag and file come from
 * the current IoState, while the capture list is shared by the whole process. A LogCapture adds
 * its own address on construction and removes it on destruction, and Write appends to its entries
 * in between.
 */
#include "platform/io/Debug.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/io/IoState.h"

namespace inward {
namespace {

// Captures are scoped test sinks: every context writes to all that live.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  detail::IoState& s = detail::CurrentIoState();
  if (s.echoToStderr) {
    std::cerr << "[inward] " << Prefix(level) << message << '\n';
  }
  if (s.logFile && *s.logFile) {
    *s.logFile << Prefix(level) << message << '\n';
    // Flushed per message, so lines already logged do not sit in the stream's buffer if the
    // program crashes.
    s.logFile->flush();
  }
  for (LogCapture* capture : Captures()) {
    capture->entries.push_back({level, std::string(message)});
  }
}

void Debug::SetLogFile(const std::string& path) {
  detail::IoState& s = detail::CurrentIoState();
  // The old file is let go before the new one is tried, so a failed open leaves no log file.
  s.logFile.reset();
  if (path.empty()) return;
  auto file = std::make_shared<std::ofstream>(path, std::ios::app);
  if (!*file) {
    // Written directly, even when echo is off.
    std::cerr << "[inward] warning: cannot open the log file " << path << '\n';
    return;
  }
  s.logFile = std::move(file);
}

void Debug::SetEchoToStderr(bool echo) { detail::CurrentIoState().echoToStderr = echo; }

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = Captures();
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
    // Counts messages, not occurrences: a message holding the text twice adds one, and an empty
    // text matches each message.
    return e.message.find(text) != std::string::npos;
  }));
}

}  // namespace inward
