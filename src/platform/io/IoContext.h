#pragma once
// IoContext: what the io layer keeps for whoever is running — the debug log's sinks (log file,
// stderr echo), the loaded settings and the persistent data path. Each Engine owns one and makes
// it current while it lives: the innermost live context wins and the one before comes back when it
// dies. Programs without an engine (inward-save, inward-levels) use the process default.
//
// A new context starts as a copy of the current one, so what a program set up before making its
// engine (data folder, log file, settings) carries in, and what changes inside stays inside: one
// engine's settings or data path never leak into the next.
//
// The facades (Debug, Settings, Files::PersistentDataPath) route to the current context; game code
// never names a context. Log captures (LogCapture) are scoped test sinks and see every context.
#include <memory>

namespace inward {

namespace detail {
struct IoState;
// The current context's state (IoState.h; the io facades only).
IoState& CurrentIoState();
}  // namespace detail

class IoContext {
public:
  // Copies the current context and becomes current.
  IoContext();
  // The context that was current before comes back (contexts may end out of order).
  ~IoContext();
  IoContext(const IoContext&) = delete;
  IoContext& operator=(const IoContext&) = delete;

  // The innermost live context, or the process default when none lives.
  static IoContext& Current();
  // True for the process default.
  bool IsProcessDefault() const { return isDefault; }

private:
  friend detail::IoState& detail::CurrentIoState();
  struct DefaultTag {};
  explicit IoContext(DefaultTag);
  static IoContext& ProcessDefault();

  std::unique_ptr<detail::IoState> state;
  bool isDefault = false;
};

}  // namespace inward
