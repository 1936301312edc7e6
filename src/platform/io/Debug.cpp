#include "platform/io/Debug.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace inward {
namespace {

struct LogState {
  std::unique_ptr<std::ofstream> file;
  bool echo = true;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state;
  return state;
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
  LogState& s = State();
  if (s.echo) {
    std::cerr << "[inward] " << Prefix(level) << message << '\n';
  }
  if (s.file && *s.file) {
    *s.file << Prefix(level) << message << '\n';
    s.file->flush();
  }
  for (LogCapture* capture : s.captures) {
    capture->entries.push_back({level, std::string(message)});
  }
}

void Debug::SetLogFile(const std::string& path) {
  LogState& s = State();
  s.file.reset();
  if (path.empty()) return;
  auto file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*file) {
    std::cerr << "[inward] warning: cannot open the log file " << path << '\n';
    return;
  }
  s.file = std::move(file);
}

void Debug::SetEchoToStderr(bool echo) { State().echo = echo; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  }));
}

}  // namespace inward
