#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"

namespace inward {
namespace {

class TempFolder {
public:
  TempFolder() {
    path = std::filesystem::temp_directory_path() / ("inward-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
  static inline int counter = 0;
};

TEST(FilesTest, FailureBeforeRenameLeavesTheOldFileWhole) {
  TempFolder dir;
  const std::string save = dir.File("stored.bin");
  ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("old contents")));

  LogCapture log;
  Files::SetFailBeforeRenameForTesting(true);
  EXPECT_FALSE(Files::WriteAtomic(save, std::string_view("new contents that never land")));
  Files::SetFailBeforeRenameForTesting(false);

  EXPECT_EQ(Files::ReadText(save).value(), "old contents");
  EXPECT_TRUE(log.Contains("CANNOT WRITE (" + save + ")"));
  // The next save replaces both the old file and the leftover temporary.
  ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("newer")));
  EXPECT_EQ(Files::ReadText(save).value(), "newer");
}

TEST(FilesTest, WriteIntoMissingFolderFailsAndLogs) {
  TempFolder dir;
  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic(dir.File("no/such/folder/x"), std::string_view("x")));
  EXPECT_TRUE(log.Contains("CANNOT WRITE"));
  EXPECT_FALSE(Files::ReadAll(dir.File("missing")).has_value());
}

TEST(FilesTest, MoveAsideKeepsOneDamagedCopy) {
  TempFolder dir;
  const std::string save = dir.File("a.save");
  ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("first")));
  EXPECT_EQ(Files::MoveAside(save, "test"), save + ".damaged");
  ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("second")));
  Files::MoveAside(save, "test");
  EXPECT_FALSE(Files::Exists(save));
  EXPECT_EQ(Files::ReadText(save + ".damaged").value(), "second");
}

}  // namespace
}  // namespace inward
