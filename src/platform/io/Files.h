#pragma once
// Files and the persistent data folder.
// Every save goes through WriteAtomic: the bytes go to a temporary file in the same folder,
// are flushed to disk and renamed over the old file, so a crash never leaves half a save.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inward::Files {

using Bytes = std::vector<std::uint8_t>;

// Whole-file atomic write. Returns false (and logs the path and the system's reason) on failure;
// the old file, if any, is then left as it was.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
bool WriteAtomic(const std::string& path, std::string_view text);

// Whole file, or nullopt when it does not exist or cannot be read (a read error is logged;
// a missing file is not, callers decide what absence means).
std::optional<Bytes> ReadAll(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
// Renames `from` to `to`, replacing `to`. False (logged) on failure.
bool Move(const std::string& from, const std::string& to);
bool Remove(const std::string& path);
// Names (not paths) of the regular files directly in `folder`, sorted.
std::vector<std::string> ListFiles(const std::string& folder);

// Keeps an unreadable file for the player: moves `path` to `path + ".damaged"` (replacing an older
// copy, so one is kept) and logs why. Returns the new path, or empty when the move failed.
std::string MoveAside(const std::string& path, std::string_view reason);

// The application's persistent data folder, without a trailing separator. Resolved once per
// IoContext (an engine's ends with it): SetPersistentDataPath (the --data-dir flag) wins, then
// INWARD_DATA_DIR, then SDL_GetPrefPath.
std::string PersistentDataPath();
void SetPersistentDataPath(std::string path);

// Test hook: when set, WriteAtomic fails after writing the temporary file and before the rename,
// the way a crash at that moment would leave things.
void SetFailBeforeRenameForTesting(bool fail);

}  // namespace inward::Files
