#pragma once
// Judges the files of a save folder by the rules the game's loads apply (inward-save check).
// Nothing is changed on disk.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inward {

class SaveCheck {
public:
  enum class Verdict { Sound, Damaged, NotASave };
  struct FileReport {
    std::string name;
    Verdict verdict = Verdict::NotASave;
    std::string detail;  // what it holds, or why it is damaged
  };

  // The kind of save file `name` is (its file class), or "" when the game writes no such file.
  static std::string KindOf(std::string_view name);
  // One file's report from its name and bytes.
  static FileReport CheckFile(std::string_view name, std::span<const std::uint8_t> bytes);
  // Every regular file of `folder`, and anything else standing at a save file's name (a folder, a
  // FIFO: damaged, as the game's load finds it), sorted by name. Files are read as the game reads
  // them, so one larger than any save is damaged too. A data folder (holding "SaveData/") is
  // checked through its save folder.
  static std::vector<FileReport> CheckFolder(const std::string& folder);
};

}  // namespace inward
