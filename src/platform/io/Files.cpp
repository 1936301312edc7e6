#include "platform/io/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/io/Debug.h"
#include "platform/io/IoState.h"

namespace inward::Files {
namespace {

// Kept per io context, so an engine's data folder ends with it.
std::string& DataPathOverride() { return detail::CurrentIoState().dataPathOverride; }
std::string& ResolvedDataPath() { return detail::CurrentIoState().resolvedDataPath; }

bool& FailBeforeRename() {
  static bool fail = false;
  return fail;
}

SystemCalls& Calls() {
  static SystemCalls calls;
  return calls;
}

int SysOpen(const char* path, int flags, unsigned mode) {
  return Calls().open ? Calls().open(path, flags, mode) : ::open(path, flags, static_cast<mode_t>(mode));
}
long SysWrite(int fd, const void* data, std::size_t size) {
  return Calls().write ? Calls().write(fd, data, size) : static_cast<long>(::write(fd, data, size));
}
int SysFsync(int fd) { return Calls().fsync ? Calls().fsync(fd) : ::fsync(fd); }
int SysClose(int fd) { return Calls().close ? Calls().close(fd) : ::close(fd); }
int SysRename(const char* from, const char* to) { return Calls().rename ? Calls().rename(from, to) : ::rename(from, to); }

std::string SystemReason() { return std::strerror(errno); }

std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Damaged files that MoveAside could not keep, by path, with the file they were (device and
// inode): WriteAtomic refuses to replace that very file, and forgets it once another stands there.
struct HeldFile {
  dev_t device;
  ino_t inode;
};
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, HeldFile>& Held() {
  static std::map<std::string, HeldFile> held;
  return held;
}

// True when `path` is still the damaged file that could not be kept.
bool IsHeld(const std::string& path) {
  std::lock_guard<std::mutex> lock(HeldMutex());
  auto it = Held().find(path);
  if (it == Held().end()) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && st.st_dev == it->second.device && st.st_ino == it->second.inode) return true;
  Held().erase(it);
  return false;
}

// Eight random letters and digits for a temporary name; the exclusive create, not the name, is
// what keeps writers apart, so a weak source only costs retries.
std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char raw[8] = {};
  if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t v = (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter.fetch_add(0x9E3779B97F4A7C15ull) ^
                      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned char& c : raw) c = static_cast<unsigned char>(v >>= 8);
  }
  std::string out;
  for (unsigned char c : raw) out += kAlphabet[c % (sizeof kAlphabet - 1)];
  return out;
}

// Creates a new temporary file beside `path`: exclusively (never opening one another writer made)
// and without following a link placed at the name. Returns the descriptor and sets `temp`, or -1.
int CreateTemporary(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = path + "." + RandomSuffix() + ".tmp";
    int fd = SysOpen(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// `from` to `to` only when nothing stands at `to`; errno EEXIST when something does.
int MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
  // A file system without the flag: check, then move (a race here only replaces a copy made in
  // that instant).
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

std::string DamagedName(const std::string& path, int copy) {
  return copy == 0 ? path + ".damaged" : path + ".damaged." + std::to_string(copy);
}

}  // namespace

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (IsHeld(path)) {
    Debug::LogError("CANNOT WRITE (" + path + "): THE DAMAGED FILE THERE COULD NOT BE KEPT ASIDE, SO IT IS NOT SAVED OVER");
    return false;
  }
  std::string temp;
  const int fd = CreateTemporary(path, temp);
  if (fd < 0) {
    Debug::LogError("CANNOT WRITE (" + path + "): " + SystemReason());
    return false;
  }
  // Every failure before the rename ends here: the temporary goes, the old file stays.
  auto fail = [&](const std::string& step, bool closeFirst) {
    const std::string reason = SystemReason();
    if (closeFirst) SysClose(fd);
    ::unlink(temp.c_str());
    Debug::LogError("CANNOT WRITE (" + path + "): " + step + reason);
    return false;
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const long n = SysWrite(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a write that makes no progress would loop for ever
      return fail("", true);
    }
    written += static_cast<size_t>(n);
  }
  // A failed flush means the bytes may never reach the disk: renaming them over the old file
  // would trade a whole save for a possibly lost one.
  if (SysFsync(fd) != 0) return fail("CANNOT FLUSH: ", true);
  // Some file systems (NFS, FUSE) report a write error only at close; the descriptor is gone
  // either way, so no second close.
  if (SysClose(fd) != 0) return fail("CANNOT CLOSE: ", false);
  if (FailBeforeRename()) {
    // Leaves the temporary file behind, as a crash would.
    Debug::LogError("CANNOT WRITE (" + path + "): failure injected before rename");
    return false;
  }
  if (SysRename(temp.c_str(), path.c_str()) != 0) return fail("", false);
  // Make the rename itself durable. The new file is in place whatever happens here.
  int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0) Debug::LogWarning("CANNOT FLUSH THE FOLDER OF (" + path + "): " + SystemReason());
    ::close(dir);
  }
  return true;
}

bool WriteAtomic(const std::string& path, std::string_view text) {
  return WriteAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<Bytes> ReadAll(const std::string& path, std::size_t maxBytes, std::string* error) {
  if (error) error->clear();
  auto refuse = [&](const std::string& reason) -> std::optional<Bytes> {
    Debug::LogError("CANNOT READ (" + path + "): " + reason);
    if (error) *error = reason;
    return std::nullopt;
  };
  // Non-blocking, so a FIFO in a file's place is refused at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;  // absent, also below a file
    return refuse(SystemReason());
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(SystemReason());
  if (S_ISDIR(st.st_mode)) return refuse("a folder, not a file");
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    return refuse(std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
  }
  Bytes data(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    // The file may grow while read: never past the bound (one byte more tells that it did).
    if (got == data.size()) {
      if (data.size() > maxBytes) return refuse("grew past the " + std::to_string(maxBytes) + " bytes allowed");
      data.resize(std::min(maxBytes + 1, std::max<std::size_t>(data.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(SystemReason());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes, std::string* error) {
  auto bytes = ReadAll(path, maxBytes, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (std::filesystem::is_directory(path, ec)) return true;
  Debug::LogError("CANNOT CREATE THE FOLDER (" + path + ")");
  return false;
}

bool MakeWritableFolder(const std::string& folder, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder)) {
    if (ec) return fail(ec.message());
    return fail("not a folder");
  }
  std::string probe;
  const int fd = CreateTemporary(folder + "/.inward-probe", probe);
  if (fd < 0) return fail(SystemReason());
  ::close(fd);
  ::unlink(probe.c_str());
  if (why) why->clear();
  return true;
}

bool Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Debug::LogError("CANNOT MOVE (" + from + ") TO (" + to + "): " + SystemReason());
    return false;
  }
  return true;
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string MoveAside(const std::string& path, std::string_view reason) {
  const std::string damaged = "THE FILE (" + path + ") IS DAMAGED (" + std::string(reason) + ")";
  std::string why;
  for (int copy = 0; copy < damagedCopies; ++copy) {
    const std::string aside = DamagedName(path, copy);
    // Every copy but the last is only ever made, never replaced; the last slot is replaced once
    // all are taken, so the oldest copies survive any number of damages.
    const bool last = copy == damagedCopies - 1;
    if ((last ? ::rename(path.c_str(), aside.c_str()) : MoveNoReplace(path, aside)) == 0) {
      Debug::LogWarning(damaged + "; KEPT AS (" + aside + ")");
      std::lock_guard<std::mutex> lock(HeldMutex());
      Held().erase(path);
      return aside;
    }
    const int failure = errno;
    why = "(" + aside + "): " + std::strerror(failure);
    if (failure == ENOENT) {
      // Gone already (another process moved it): nothing is left here to protect.
      Debug::LogWarning(damaged + "; IT VANISHED BEFORE IT COULD BE KEPT ASIDE");
      return {};
    }
    if (failure != EEXIST) break;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    std::lock_guard<std::mutex> lock(HeldMutex());
    Held()[path] = HeldFile{st.st_dev, st.st_ino};
  }
  Debug::LogError(damaged + "; IT CANNOT BE KEPT ASIDE " + why + "; IT WILL NOT BE SAVED OVER");
  return {};
}

std::string PersistentDataPath() {
  std::string& resolved = ResolvedDataPath();
  if (!DataPathOverride().empty()) return DataPathOverride();
  if (!resolved.empty()) return resolved;
  if (const char* env = std::getenv("INWARD_DATA_DIR"); env && *env) {
    resolved = env;
  } else if (char* pref = SDL_GetPrefPath("Inward", "Inward")) {
    resolved = pref;
    SDL_free(pref);
  } else {
    Debug::LogWarning(std::string("NO PERSISTENT DATA PATH: ") + SDL_GetError() + "; USING ./inward-data");
    resolved = "./inward-data";
  }
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  return resolved;
}

void SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  DataPathOverride() = std::move(path);
}

void SetFailBeforeRenameForTesting(bool fail) { FailBeforeRename() = fail; }

void SetSystemCallsForTesting(SystemCalls calls) { Calls() = std::move(calls); }

}  // namespace inward::Files
