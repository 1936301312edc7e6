#pragma once
// FolderLock: one game per data folder. The lock is `flock` on "inward.lock" in the folder, held
// for as long as the FolderLock lives (the program keeps it for its whole run). The kernel drops
// it when the process ends, however it ends, so a crash or a kill never leaves a folder locked;
// the file itself stays and only names the last holder.
//
//   FolderLock lock = FolderLock::Acquire(folder);
//   if (!lock.Held()) refuse(lock.Problem());   // "... is in use by another Inward (pid 1234)"
//
// The holder writes its pid into the file, so a refused program can say who holds the folder.
// The lock is advisory: it keeps out our own programs, not other writers. Not for threads: two
// FolderLocks of one folder in one process also refuse each other (each opens the file itself).
#include <string>

namespace inward {

class FolderLock {
public:
  static constexpr const char* fileName = "inward.lock";

  // Takes the lock of `folder` (which must exist), creating the lock file when missing, and
  // writes this process's pid into it. When another holds it, nothing in the folder changes.
  static FolderLock Acquire(const std::string& folder);
  // Only when the folder has a lock file already: a folder that never saw the game (no file)
  // is not ours to mark, and comes back as held with no pid (Held() true, HolderPid() 0).
  static FolderLock AcquireIfPresent(const std::string& folder);

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // This process holds the folder (or, from AcquireIfPresent, there was nothing to hold).
  bool Held() const { return fd >= 0 || vacant; }
  // Another process holds it: HolderPid() names it when the file says (0 when it does not).
  bool Busy() const { return busy; }
  int HolderPid() const { return holderPid; }
  const std::string& Folder() const { return folder; }
  // Why it is not held, for the player: the folder, the holder's pid, or the system's reason.
  // Empty when held.
  const std::string& Problem() const { return problem; }
  // Gives the lock up (also at destruction).
  void Release();

private:
  static FolderLock Take(const std::string& folder, bool create);
  int fd = -1;
  bool vacant = false;
  bool busy = false;
  int holderPid = 0;
  std::string folder;
  std::string problem;
};

}  // namespace inward
