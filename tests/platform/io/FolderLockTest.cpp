// The data folder's lock: one holder at a time, the holder named in the file, and free again when
// the holder lets go. (Two real processes, and a killed holder, are in tests/app/tests.cmake.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/FolderLock.h"

namespace inward::test {
namespace {

class FolderLockTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("inward-lock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string FileText() const {
    std::ifstream in(dir / FolderLock::fileName);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir;
};

TEST_F(FolderLockTest, OneHolderAtATimeNamedByItsPidAndFreeOnceReleased) {
  FolderLock first = FolderLock::Acquire(dir.string());
  ASSERT_TRUE(first.Held()) << first.Problem();
  EXPECT_TRUE(first.Problem().empty());
  EXPECT_EQ(FileText(), std::to_string(::getpid()) + "\n");

  // Another opening of the file (as another process makes) is refused and changes nothing.
  FolderLock second = FolderLock::Acquire(dir.string());
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.Busy());
  EXPECT_EQ(second.HolderPid(), ::getpid());
  EXPECT_NE(second.Problem().find("(" + dir.string() + ") is in use by another Inward (pid " + std::to_string(::getpid()) + ")"),
            std::string::npos)
      << second.Problem();
  EXPECT_EQ(FileText(), std::to_string(::getpid()) + "\n");
  FolderLock probe = FolderLock::AcquireIfPresent(dir.string());
  EXPECT_TRUE(probe.Busy());

  // Moved, the lock stays held; released, the next comer gets it.
  FolderLock moved = std::move(first);
  EXPECT_TRUE(moved.Held());
  EXPECT_TRUE(FolderLock::Acquire(dir.string()).Busy());
  moved.Release();
  EXPECT_FALSE(moved.Held());
  FolderLock third = FolderLock::Acquire(dir.string());
  EXPECT_TRUE(third.Held()) << third.Problem();
}

TEST_F(FolderLockTest, AHolderThatNeverNamedItselfAndAFolderWithoutAFile) {
  // Without a lock file, AcquireIfPresent leaves the folder alone.
  {
    FolderLock none = FolderLock::AcquireIfPresent(dir.string());
    EXPECT_TRUE(none.Held());
    EXPECT_FALSE(none.Busy());
    EXPECT_FALSE(std::filesystem::exists(dir / FolderLock::fileName));
  }
  // A damaged pid (or an empty file) is no pid: the refusal says only that the folder is in use.
  FolderLock holder = FolderLock::Acquire(dir.string());
  ASSERT_TRUE(holder.Held());
  std::ofstream(dir / FolderLock::fileName, std::ios::trunc) << "garbage";
  FolderLock refused = FolderLock::Acquire(dir.string());
  EXPECT_TRUE(refused.Busy());
  EXPECT_EQ(refused.HolderPid(), 0);
  EXPECT_EQ(refused.Problem().find("pid"), std::string::npos) << refused.Problem();
  // A folder that is not there cannot be locked, and says why.
  FolderLock missing = FolderLock::Acquire((dir / "missing").string());
  EXPECT_FALSE(missing.Held());
  EXPECT_FALSE(missing.Busy());
  EXPECT_NE(missing.Problem().find("cannot be opened"), std::string::npos) << missing.Problem();
}

}  // namespace
}  // namespace inward::test
