#include "platform/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace inward {
namespace {

// The pid the file names, or 0 when it holds no sensible one (empty, damaged, written half).
int ReadPid(int fd) {
  char buffer[32] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(buffer, &end, 10);
  if (end == buffer || pid <= 0 || pid > 0x7fffffffL) return 0;
  return static_cast<int>(pid);
}

}  // namespace

FolderLock FolderLock::Acquire(const std::string& folder) { return Take(folder, true); }
FolderLock FolderLock::AcquireIfPresent(const std::string& folder) { return Take(folder, false); }

FolderLock FolderLock::Take(const std::string& dir, bool create) {
  FolderLock lock;
  lock.folder = dir;
  const std::string path = dir + "/" + fileName;
  // O_NOFOLLOW: a link planted at the name must not make us truncate some other file.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    if (!create && errno == ENOENT) {
      lock.vacant = true;
      return lock;
    }
    lock.problem = "the lock file (" + path + ") cannot be opened: " + std::strerror(errno);
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      lock.busy = true;
      lock.holderPid = ReadPid(fd);
      lock.problem = "the data folder (" + dir + ") is in use by another Inward" +
                     (lock.holderPid > 0 ? " (pid " + std::to_string(lock.holderPid) + ")" : std::string()) +
                     "; one game at a time can use a folder";
    } else {
      lock.problem = "the lock file (" + path + ") cannot be locked: " + std::strerror(error);
    }
    ::close(fd);
    return lock;
  }
  // Ours now: the file names us. A failure here costs only the name, not the lock.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  lock.fd = fd;
  return lock;
}

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept { *this = std::move(other); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this == &other) return *this;
  Release();
  fd = std::exchange(other.fd, -1);
  vacant = std::exchange(other.vacant, false);
  busy = std::exchange(other.busy, false);
  holderPid = std::exchange(other.holderPid, 0);
  folder = std::move(other.folder);
  problem = std::move(other.problem);
  return *this;
}

void FolderLock::Release() {
  if (fd >= 0) {
    // Closing drops the lock; the file stays (removing it would race a newcomer's open).
    ::close(fd);
    fd = -1;
  }
  vacant = false;
}

}  // namespace inward
