#pragma once
// Runs the .NET peer (tests/dotnet/Peer.cs, compiled by tests.cmake) from a test.
// Without Mono the peer tests are skipped with the reason, except in CI (CI=true), where a
// missing peer is a failure: the cross-implementation check must never pass by not running.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef INWARD_MONO
#define INWARD_MONO ""
#endif
#ifndef INWARD_DOTNET_PEER
#define INWARD_DOTNET_PEER ""
#endif

namespace inward::peer {

struct PeerRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

inline bool PeerAvailable() {
  const std::string mono = INWARD_MONO, exe = INWARD_DOTNET_PEER;
  return !mono.empty() && !exe.empty() && std::filesystem::exists(mono) && std::filesystem::exists(exe);
}

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline PeerRun RunPeer(const std::vector<std::string>& args) {
  std::string command = ShellQuote(INWARD_MONO) + " " + ShellQuote(INWARD_DOTNET_PEER);
  for (const auto& a : args) command += " " + ShellQuote(a);
  command += " 2>&1";
  PeerRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace inward::peer

// First statement of every peer test.
#define INWARD_REQUIRE_PEER()                                                                          \
  do {                                                                                                 \
    if (!::inward::peer::PeerAvailable()) {                                                            \
      if (::inward::peer::InCi()) FAIL() << "CI=true but the .NET peer was not built (mcs/mono missing)"; \
      GTEST_SKIP() << "Mono (mcs, mono) not installed: the .NET peer test did not run; "              \
                      "install mono-mcs mono-runtime (scripts/setup) and re-run cmake";                \
    }                                                                                                  \
  } while (0)
