#pragma once
// Files and the persistent data folder.
// Every save goes through WriteAtomic: the bytes go to a temporary file of its own in the same
// folder, are flushed to disk and renamed over the old file, so a crash never leaves half a save.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inward::Files {

using Bytes = std::vector<std::uint8_t>;

// The largest save file the game reads. Its own saves are a few kilobytes (the longest list holds
// a few dozen records); 4 MiB leaves room for any file the toolkit's record classes can sensibly
// make while keeping a hostile file from taking the memory. A larger file counts as damaged.
inline constexpr std::size_t maxSaveBytes = std::size_t{4} << 20;
// The bound of ReadAll when the caller names none: far above any asset or setting we ship.
inline constexpr std::size_t maxReadBytes = std::size_t{64} << 20;

// Whole-file atomic write. The bytes go to a new temporary file "NAME.XXXXXXXX.tmp" beside `path`
// (created exclusively, never through a link placed there, so concurrent writers of one file each
// have their own), are flushed and the file closed, and only then renamed over `path`. Returns
// false (and logs the path and the system's reason) when any step fails; the temporary file is
// then removed and the old file, if any, is left as it was. Also refuses (false, logged) to
// replace a damaged file that MoveAside could not keep.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
bool WriteAtomic(const std::string& path, std::string_view text);

// Whole file, or nullopt when it does not exist or cannot be read: not a regular file (a folder,
// a FIFO: never waited on), larger than `maxBytes`, or a read error. Every refusal but absence is
// logged and its reason put in `error` when given; a missing file leaves `error` empty (callers
// decide what absence means).
std::optional<Bytes> ReadAll(const std::string& path, std::size_t maxBytes = maxReadBytes, std::string* error = nullptr);
std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes = maxReadBytes, std::string* error = nullptr);

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
// Creates `folder` (and its parents) when missing and proves that files can be made in it: a
// probe file is created exclusively and removed again. False, with the reason in `why`, when a
// file stands at the name or on its path, permission is missing or the file system is read-only.
bool MakeWritableFolder(const std::string& folder, std::string* why = nullptr);
// Renames `from` to `to`, replacing `to`. False (logged) on failure.
bool Move(const std::string& from, const std::string& to);
bool Remove(const std::string& path);
// Names (not paths) of the regular files directly in `folder`, sorted.
std::vector<std::string> ListFiles(const std::string& folder);

// Keeps an unreadable file for the player: moves `path` to the first free name of
// `path + ".damaged"`, `".damaged.1"` ... `".damaged.7"` (damagedCopies copies, so a second damage
// does not destroy the first; when all are taken the newest, ".damaged.7", is replaced, keeping the
// oldest ones) and logs why and where. Returns the new path, or empty when the file could not be
// kept: that is logged, and WriteAtomic then refuses to save over the damaged file for as long as
// it stays at `path` in this process.
inline constexpr int damagedCopies = 8;
std::string MoveAside(const std::string& path, std::string_view reason);

// The application's persistent data folder, without a trailing separator. Resolved once per
// IoContext (an engine's ends with it): SetPersistentDataPath (the --data-dir flag) wins, then
// INWARD_DATA_DIR, then SDL_GetPrefPath.
std::string PersistentDataPath();
void SetPersistentDataPath(std::string path);

// Test hook: when set, WriteAtomic fails after writing the temporary file and before the rename,
// the way a crash at that moment would leave things.
void SetFailBeforeRenameForTesting(bool fail);

// Test seam: the system calls WriteAtomic makes, so a test can fail one the way a
// full or failing disk does (set errno, return -1). An empty member uses the system's call;
// SetSystemCallsForTesting({}) restores them all. Set it only while no other thread writes.
struct SystemCalls {
  std::function<int(const char* path, int flags, unsigned mode)> open;
  std::function<long(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
};
void SetSystemCallsForTesting(SystemCalls calls);

}  // namespace inward::Files
