#include "platform/io/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>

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

std::string SystemReason() { return std::strerror(errno); }

std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Debug::LogError("CANNOT WRITE (" + path + "): " + SystemReason());
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Debug::LogError("CANNOT WRITE (" + path + "): " + SystemReason());
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    Debug::LogWarning("CANNOT FLUSH (" + path + "): " + SystemReason());
  }
  ::close(fd);
  if (FailBeforeRename()) {
    // Leaves the temporary file behind, as a crash would.
    Debug::LogError("CANNOT WRITE (" + path + "): failure injected before rename");
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Debug::LogError("CANNOT WRITE (" + path + "): " + SystemReason());
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteAtomic(const std::string& path, std::string_view text) {
  return WriteAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<Bytes> ReadAll(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("CANNOT READ (" + path + "): " + SystemReason());
    return std::nullopt;
  }
  Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Debug::LogError("CANNOT READ (" + path + "): " + SystemReason());
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> ReadText(const std::string& path) {
  auto bytes = ReadAll(path);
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
  const std::string aside = path + ".damaged";
  Debug::LogWarning("THE FILE (" + path + ") IS DAMAGED (" + std::string(reason) + "); KEPT AS (" + aside + ")");
  if (!Move(path, aside)) return {};
  return aside;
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

}  // namespace inward::Files
