#include "state/SaveFolder.h"

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"

namespace inward {

std::string SaveFolder::Path() { return Files::PersistentDataPath() + "/SaveData/"; }

bool SaveFolder::EnsureExists() {
  const std::string folder = Path();
  if (Files::IsDirectory(folder)) return true;
  return Files::CreateDirectory(folder);
}

std::string SaveFolder::LibraryName() {
  // Readers resolve our classes by name only, so any fixed name works; it must just be the same
  // in every file we write.
  static const std::string fallback = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return Settings::GetString("saves.libraryName", fallback);
}

void SaveFolder::SetAside(const std::string& path, std::string_view reason) {
  if (Files::MoveAside(path, reason).empty()) {
    Debug::LogError("THE DAMAGED FILE (" + path + ") COULD NOT BE KEPT ASIDE");
  }
}

bool SaveFolder::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    // Encode only comes back empty on a bug of ours (already logged); an empty file would read
    // as damaged, so the old one is kept instead.
    Debug::LogError("NOTHING TO WRITE IN (" + path + ")");
    return false;
  }
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    if (!Files::IsDirectory(folder) && !Files::CreateDirectory(folder)) return false;
  }
  return Files::WriteAtomic(path, bytes);
}

std::optional<Files::Bytes> SaveFolder::ReadBytes(const std::string& path, std::string& reason) {
  reason.clear();
  if (!Files::Exists(path)) return std::nullopt;
  // ReadAll logs and gives the reason: not a regular file, larger than any save, a read error.
  // A file gone since the look above leaves it empty: missing.
  return Files::ReadAll(path, Files::maxSaveBytes, &reason);
}

}  // namespace inward
