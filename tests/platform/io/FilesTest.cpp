#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <thread>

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
  // Every name in the folder, sorted: a leftover temporary file shows here.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::filesystem::path path;
  static inline int counter = 0;
};

// Restores the real system calls however a test ends.
struct FakeCalls {
  explicit FakeCalls(Files::SystemCalls calls) { Files::SetSystemCallsForTesting(std::move(calls)); }
  ~FakeCalls() { Files::SetSystemCallsForTesting({}); }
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
  // The next save goes through, beside the temporary file the "crash" left.
  ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("newer")));
  EXPECT_EQ(Files::ReadText(save).value(), "newer");
}

// A disk that fails at any step before the rename: the old file stays, the temporary goes, the
// failure is logged and reported.
TEST(FilesTest, AFailingStepBeforeTheRenameKeepsTheOldFileAndLeavesNoTemporary) {
  auto failWith = [](int error) {
    return [error](auto...) {
      errno = error;
      return -1;
    };
  };
  struct Case {
    const char* step;
    std::function<void(Files::SystemCalls&)> fake;
    const char* logged;
  };
  const Case cases[] = {
      {"write: disk full", [&](Files::SystemCalls& c) { c.write = failWith(ENOSPC); }, "No space left on device"},
      {"write: no progress", [](Files::SystemCalls& c) { c.write = [](int, const void*, std::size_t) { return 0L; }; },
       "Input/output error"},
      {"fsync: EIO", [&](Files::SystemCalls& c) { c.fsync = failWith(EIO); }, "CANNOT FLUSH: Input/output error"},
      // close reports a deferred write error (NFS): the descriptor is closed all the same.
      {"close: EIO",
       [](Files::SystemCalls& c) {
         c.close = [](int fd) {
           ::close(fd);
           errno = EIO;
           return -1;
         };
       },
       "CANNOT CLOSE: Input/output error"},
      {"rename: EXDEV", [&](Files::SystemCalls& c) { c.rename = failWith(EXDEV); }, "Invalid cross-device link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TempFolder dir;
    const std::string save = dir.File("stored.bin");
    ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("old contents")));
    LogCapture log;
    {
      Files::SystemCalls calls;
      c.fake(calls);
      FakeCalls fake(std::move(calls));
      EXPECT_FALSE(Files::WriteAtomic(save, std::string_view("new contents")));
    }
    EXPECT_EQ(Files::ReadText(save).value_or("(gone)"), "old contents");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"stored.bin"});
    EXPECT_TRUE(log.Contains("CANNOT WRITE (" + save + "): ")) << (log.Entries().empty() ? "" : log.Entries().back().message);
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST(FilesTest, WriteIntoMissingFolderFailsAndLogs) {
  TempFolder dir;
  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomic(dir.File("no/such/folder/x"), std::string_view("x")));
  EXPECT_TRUE(log.Contains("CANNOT WRITE"));
  EXPECT_FALSE(Files::ReadAll(dir.File("missing")).has_value());
}

// A link planted where a writer makes its temporary file, at the name writers once shared or at
// the very name drawn (placed between the draw and the create), is never written through.
TEST(FilesTest, TheTemporaryFileNeverFollowsALinkPlantedAtItsName) {
  TempFolder dir;
  const std::string save = dir.File("optidat.mzc");
  const std::string victim = dir.File("victim");
  ASSERT_TRUE(Files::WriteAtomic(victim, std::string_view("precious")));
  ASSERT_EQ(::symlink(victim.c_str(), (save + ".tmp").c_str()), 0);

  std::vector<std::string> tried;
  {
    Files::SystemCalls calls;
    calls.open = [&](const char* path, int flags, unsigned mode) {
      tried.emplace_back(path);
      if (tried.size() == 1) (void)::symlink(victim.c_str(), path);  // the race: a link appears first
      return ::open(path, flags, static_cast<mode_t>(mode));
    };
    FakeCalls fake(std::move(calls));
    ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("new save")));
  }
  EXPECT_EQ(Files::ReadText(victim).value(), "precious");
  EXPECT_EQ(Files::ReadText(save).value(), "new save");
  struct stat st {};
  ASSERT_EQ(::lstat(save.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a file of its own, not the planted link";
  EXPECT_EQ(st.st_mode & 0777, 0644 & ~[] { const mode_t m = ::umask(0); ::umask(m); return m; }());
  ASSERT_EQ(tried.size(), 2u) << "a taken name is given up for a fresh one";
  EXPECT_NE(tried[0], tried[1]);
  for (const std::string& t : tried) {
    EXPECT_TRUE(t.starts_with(save + ".") && t.ends_with(".tmp") && t != save + ".tmp") << t;
  }
}

// Two writers of one file (two threads here, as two processes would be): every write succeeds and
// a reader at any moment finds one whole version, never a mix or a half.
TEST(FilesTest, ConcurrentWritersAlwaysLeaveOneWholeVersion) {
  TempFolder dir;
  const std::string save = dir.File("stored_data.infovalues");
  const std::string versionA(48 * 1024, 'a'), versionB(80 * 1024, 'b');
  std::atomic<int> failedWrites{0}, writersDone{0}, badReads{0};
  std::string firstBad;
  auto writer = [&](const std::string& version) {
    for (int i = 0; i < 60; ++i) {
      if (!Files::WriteAtomic(save, version)) ++failedWrites;
    }
    ++writersDone;
  };
  std::thread reader([&] {
    while (writersDone < 2) {
      std::optional<std::string> text = Files::ReadText(save);
      if (text && *text != versionA && *text != versionB && badReads++ == 0) firstBad = text->substr(0, 16) + "... of " + std::to_string(text->size());
    }
  });
  std::thread a(writer, std::cref(versionA)), b(writer, std::cref(versionB));
  a.join();
  b.join();
  reader.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(badReads, 0) << firstBad;
  const std::string last = Files::ReadText(save).value_or("");
  EXPECT_TRUE(last == versionA || last == versionB);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"stored_data.infovalues"});
}

// Each damage keeps its own copy; the first ones are never replaced, and the number is bounded.
TEST(FilesTest, DamagedFilesAreKeptInNumberedCopiesThatKeepTheOldest) {
  TempFolder dir;
  const std::string save = dir.File("a.save");
  ASSERT_TRUE(std::filesystem::create_directory(save + ".damaged"));  // something already stands there
  LogCapture log;
  for (int i = 1; i <= Files::damagedCopies + 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Files::WriteAtomic(save, "damage " + std::to_string(i)));
    const std::string expected = save + ".damaged." + std::to_string(std::min(i, Files::damagedCopies - 1));
    EXPECT_EQ(Files::MoveAside(save, "test"), expected);
    EXPECT_TRUE(log.Contains("THE FILE (" + save + ") IS DAMAGED (test); KEPT AS (" + expected + ")"));
    EXPECT_FALSE(Files::Exists(save));
  }
  for (int copy = 1; copy < Files::damagedCopies - 1; ++copy) {
    EXPECT_EQ(Files::ReadText(save + ".damaged." + std::to_string(copy)).value_or("?"), "damage " + std::to_string(copy));
  }
  EXPECT_EQ(Files::ReadText(save + ".damaged." + std::to_string(Files::damagedCopies - 1)).value_or("?"),
            "damage " + std::to_string(Files::damagedCopies + 2));
  EXPECT_EQ(dir.Names().size(), static_cast<std::size_t>(Files::damagedCopies));  // the folder and seven copies
}

// When no copy can be made, the log says so (not "KEPT AS") and no save replaces the damaged
// file while it is there; once it is gone or kept, saving works again.
TEST(FilesTest, ADamagedFileThatCannotBeKeptIsNeverSavedOver) {
  TempFolder dir;
  const std::string save = dir.File("optidat.mzc");
  const std::string other = dir.File("other.save");
  auto slot = [&](int copy) { return save + ".damaged" + (copy == 0 ? "" : "." + std::to_string(copy)); };
  for (int copy = 0; copy < Files::damagedCopies; ++copy) ASSERT_TRUE(std::filesystem::create_directories(slot(copy) + "/in"));
  ASSERT_TRUE(Files::WriteAtomic(save, std::string_view("the player's damaged data")));
  ASSERT_TRUE(Files::WriteAtomic(other, std::string_view("other")));

  LogCapture log;
  EXPECT_EQ(Files::MoveAside(save, "bad header"), "");
  EXPECT_FALSE(log.Contains("; KEPT AS ("));
  EXPECT_TRUE(log.Contains("THE FILE (" + save + ") IS DAMAGED (bad header); IT CANNOT BE KEPT ASIDE (" + slot(7) + "): "));
  EXPECT_FALSE(Files::WriteAtomic(save, std::string_view("defaults")));
  EXPECT_TRUE(log.Contains("CANNOT WRITE (" + save + "): THE DAMAGED FILE THERE COULD NOT BE KEPT ASIDE"));
  EXPECT_EQ(Files::ReadText(save).value(), "the player's damaged data");
  EXPECT_TRUE(Files::WriteAtomic(other, std::string_view("still saved"))) << "only that file is held";

  // A free name again: the next load keeps the file, and saves go through.
  std::filesystem::remove_all(slot(3));
  EXPECT_EQ(Files::MoveAside(save, "bad header"), slot(3));
  EXPECT_EQ(Files::ReadText(slot(3)).value(), "the player's damaged data");
  EXPECT_TRUE(Files::WriteAtomic(save, std::string_view("defaults")));

  // Every name taken again (the copy now fills the free one). The player moving the damaged file
  // away themselves frees the name too.
  EXPECT_EQ(Files::MoveAside(save, "again"), "");
  EXPECT_FALSE(Files::WriteAtomic(save, std::string_view("defaults")));
  std::filesystem::rename(save, dir.File("rescued"));
  EXPECT_TRUE(Files::WriteAtomic(save, std::string_view("defaults")));
}

// ReadAll takes only a regular file within its bound; it never waits on a FIFO and never
// allocates for what a file only claims to hold.
TEST(FilesTest, ReadAllRefusesWhatIsNotARegularFileWithinItsBound) {
  TempFolder dir;
  auto sized = [&](const std::string& name, off_t size) {
    const std::string path = dir.File(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
  };
  struct Case {
    const char* what;
    std::string path;
    std::size_t bound;
    const char* refusal;  // nullptr: read whole
  };
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const Case cases[] = {
      {"exactly the bound", sized("exact", 1000), 1000, nullptr},
      {"one byte over", sized("over", 1001), 1000, "1001 bytes, more than the 1000 allowed"},
      {"a save one byte over its bound", sized("big.save", Files::maxSaveBytes + 1), Files::maxSaveBytes, "more than the 4194304"},
      {"8 GiB, sparse", sized("huge", off_t{8} << 30), Files::maxReadBytes, "8589934592 bytes, more than"},
      {"a folder", dir.path.string(), Files::maxReadBytes, "a folder, not a file"},
      {"a FIFO", fifo, Files::maxReadBytes, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    std::string error = "stale";
    std::optional<Files::Bytes> got = Files::ReadAll(c.path, c.bound, &error);
    if (!c.refusal) {
      ASSERT_TRUE(got.has_value()) << error;
      EXPECT_EQ(got->size(), c.bound);
      EXPECT_EQ(error, "");
      continue;
    }
    EXPECT_FALSE(got.has_value());
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("CANNOT READ (" + c.path + "): " + error));
  }
  LogCapture log;
  std::string error = "stale";
  EXPECT_FALSE(Files::ReadAll(dir.File("missing"), 10, &error).has_value());
  EXPECT_EQ(error, "") << "absence is no error";
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace inward
