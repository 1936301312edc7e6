#pragma once
// The save folder and the one way every file of it is read and written.
//
// Every file is one [MS-NRBF] stream holding one root (see platform/Nrbf.h). Saves go through
// Files::WriteAtomic, so a crash mid-save leaves the old file whole. A file that exists but cannot
// be read as its kind is damaged: it is moved aside with Files::MoveAside (numbered ".damaged"
// copies kept, logged) before the caller gives no record (or, for the stores, starts empty), so
// the next save cannot overwrite the player's data.
//
// Usage sketch (a file class):
//   const std::string path = SaveFolder::Path() + "exp.filedat";
//   SaveFolder::Loaded<ExpData> got = SaveFolder::Load<ExpData>(path);   // missing, damaged or a value
//   SaveFolder::Save(path, record);                                      // creates the folder first
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Files.h"
#include "codec/Nrbf.h"

namespace inward {

class SaveFolder {
public:
  // The persistent data path followed by "/SaveData/" (joined without adding a separator; the
  // data path never ends in one).
  static std::string Path();
  // Creates the save folder when missing; false (logged) when it cannot be made.
  static bool EnsureExists();
  // The library (assembly) name written for our record classes: the setting "saves.libraryName".
  static std::string LibraryName();

  // Missing: no file. Damaged: a file that cannot be read as its kind. OtherKind: a sound file of
  // the sibling class that shares the name space (left in place). Read: `value` holds the root.
  enum class State { Missing, Damaged, OtherKind, Read };
  template <class T>
  struct Loaded {
    State state = State::Missing;
    std::optional<T> value;  // set exactly when state is Read
    std::string reason;      // why the file is damaged; empty otherwise
  };

  // The stream's root read as T, without touching the file on failure: Missing when the file
  // does not exist, Damaged with the reason when it cannot be read or decoded as T.
  template <class T>
  static Loaded<T> Peek(const std::string& path) {
    Loaded<T> out;
    std::optional<Files::Bytes> bytes = ReadBytes(path, out.reason);
    if (!bytes) {
      out.state = out.reason.empty() ? State::Missing : State::Damaged;
      return out;
    }
    return Parse<T>(*bytes);
  }

  // Root of `bytes` as T, or Damaged with the reason.
  template <class T>
  static Loaded<T> Parse(std::span<const std::uint8_t> bytes) {
    Loaded<T> out;
    nrbf::Result<T> decoded = nrbf::Decode<T>(bytes);
    if (!decoded) {
      out.state = State::Damaged;
      out.reason = decoded.error;
      return out;
    }
    out.state = State::Read;
    out.value = std::move(*decoded);
    return out;
  }

  // Peek, and a damaged file is set aside (see SetAside) before the result comes back, so a
  // caller that then saves its defaults writes beside the player's data, not over it.
  template <class T>
  static Loaded<T> Load(const std::string& path) {
    Loaded<T> out = Peek<T>(path);
    if (out.state == State::Damaged) SetAside(path, out.reason);
    return out;
  }

  // Load for the two name spaces that two file classes share ("IntValue_", "SFile"): a file that
  // holds the sibling class's root is no record of ours but not damaged either, so it stays.
  template <class T, class Sibling>
  static Loaded<T> LoadBeside(const std::string& path) {
    Loaded<T> out;
    std::optional<Files::Bytes> bytes = ReadBytes(path, out.reason);
    if (bytes) {
      out = Parse<T>(*bytes);
      if (out.state == State::Damaged && Parse<Sibling>(*bytes).state == State::Read) {
        out.state = State::OtherKind;
        out.reason.clear();
      }
    } else {
      out.state = out.reason.empty() ? State::Missing : State::Damaged;
    }
    if (out.state == State::Damaged) SetAside(path, out.reason);
    return out;
  }

  // Moves a damaged file aside (logged by Files::MoveAside with the reason). When it cannot be
  // moved, an error is logged; the file then stays where it is.
  static void SetAside(const std::string& path, std::string_view reason);

  // Writes `root` as the whole file, creating its folder first. False (logged) on failure, and
  // the old file is then left as it was.
  template <class T>
  static bool Save(const std::string& path, const T& root) {
    return WriteBytes(path, nrbf::Encode(root, LibraryName()));
  }
  // The same for bytes already encoded. Refuses empty bytes (what Encode gives on a bug).
  static bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);

  // The whole file; nullopt with `reason` empty when it does not exist, nullopt with the reason
  // when it exists but cannot be read.
  static std::optional<Files::Bytes> ReadBytes(const std::string& path, std::string& reason);
};

}  // namespace inward
