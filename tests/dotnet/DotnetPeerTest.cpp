// Our codec and cipher against Mono's BinaryFormatter, RijndaelManaged and Rfc2898DeriveBytes,
// both ways: the peer writes, we read and re-write byte for byte; we write, the peer reads and
// compares with its own fixture; lock texts cross in both directions; the known-answer tables
// are recomputed live.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dotnet/KnownAnswers.h"
#include "dotnet/PeerFixture.h"
#include "dotnet/PeerProcess.h"
#include "dotnet/TextAnswers.h"
#include "platform/io/Files.h"
#include "codec/Nrbf.h"
#include "platform/io/Settings.h"
#include "codec/StringCipher.h"

namespace inward::peer {
namespace {

// Scratch directory for one test. It exists from construction until the object goes out of scope,
// and the destructor removes it with everything the peer or the test put there. Declare it before
// any stream that opens a file in it, so that the streams are destroyed, and their files closed,
// first.
class PeerFolder {
public:
  PeerFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test processes that run at the same time, and the counter separates
    // folders within one process: process 4711 gets inward-peer-4711-0, then inward-peer-4711-1.
    path = std::filesystem::temp_directory_path() /
           ("inward-peer-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~PeerFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

// The library name the peer's assembly has; the setting must agree, or Mono cannot load our files.
constexpr const char* kPeerLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Compares as a string so that a failed expectation prints an offset instead of two long byte
// dumps. When one side is a prefix of the other, the offset is the shorter length: 3 bytes against
// 5 with the same start give "first difference at byte 3".
std::string FirstDifference(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs) {
  std::size_t i = 0;
  while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
  if (i == ours.size() && i == theirs.size()) return "identical";
  std::ostringstream s;
  s << "first difference at byte " << i << " (ours " << ours.size() << " bytes, Mono's " << theirs.size() << ")";
  return s.str();
}

// A read that yields no value becomes an empty vector, so the failure surfaces in the caller's own
// check, under its SCOPED_TRACE with the file name.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  auto bytes = Files::ReadAll(path);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Needs no peer process, so it also runs on machines where the other tests of this suite cannot.
TEST(DotnetPeerTest, LibraryNameSettingMatchesThePeerAssembly) {
  EXPECT_EQ(Settings::GetString("saves.libraryName"), kPeerLibrary);
}

// Takes Mono's files through four passes: records against the fixture, the lock store, the int
// arrays, and then every file in the folder through the untyped model.
TEST(DotnetPeerTest, PeerFilesDecodeToTheFixtureAndReencodeByteForByte) {
  INWARD_REQUIRE_PEER();
  PeerFolder dir;
  PeerRun run = RunPeer({"write", dir.path.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  int files = 0;
  // The fixture value supplies the type to decode as. An ASSERT inside this lambda leaves only the
  // lambda, so the remaining files are still checked after one fails.
  ForEachRecordFile([&](const std::string& name, const auto& expected) {
    using T = std::remove_cvref_t<decltype(expected)>;
    SCOPED_TRACE(name);
    ++files;
    const std::vector<std::uint8_t> bytes = ReadFile(dir.File(name));
    ASSERT_FALSE(bytes.empty());
    nrbf::Result<T> decoded = nrbf::Decode<T>(bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_TRUE(*decoded == expected) << "values differ from the fixture";
    // Encodes what was decoded, not the expected value, so anything lost while reading shows up
    // here as a byte difference.
    EXPECT_EQ(FirstDifference(nrbf::Encode(*decoded, kPeerLibrary), bytes), "identical") << "typed re-encoding";
  });
  // Counts visits, including those whose checks failed. Adding a file to ForEachRecordFile means
  // raising this number.
  EXPECT_EQ(files, 16);

  // Lock texts written by Mono decipher with their pass phrases.
  const std::vector<std::uint8_t> lockBytes = ReadFile(dir.File("optidat.mzc"));
  auto locks = nrbf::Decode<NetList<Mezcla>>(lockBytes);
  ASSERT_TRUE(locks) << locks.error;
  // Five locked entries plus the unlocked one. This has to be an ASSERT, because the loop below
  // indexes items without a further check.
  ASSERT_EQ(locks->items.size(), std::size(kLocks) + 1);
  // Six Adds take a .NET list through capacities 4 and 8, and each Add raises the version by one.
  EXPECT_EQ(locks->capacity, 8);
  EXPECT_EQ(locks->version, 6);
  for (std::size_t i = 0; i < std::size(kLocks); ++i) {
    const Mezcla& m = locks->items[i];
    SCOPED_TRACE(kLocks[i].pass);
    EXPECT_TRUE(m.isEncrypted);
    EXPECT_EQ(m.value, "");
    EXPECT_EQ(m.password, kLocks[i].pass);
    // Each of these plain texts is shorter than 32 bytes and so pads to one block: 32 bytes of
    // salt, 32 of IV and 32 of cipher text make 96 bytes, which Base64 turns into 128 characters.
    EXPECT_EQ(m.encryption.size(), 128u);
    EXPECT_EQ(StringCipher::Decrypt(m.encryption, m.password), kLocks[i].plain);
  }
  EXPECT_EQ(locks->items.back(), (Mezcla{false, kUnlockedValue, "", kUnlockedPass}));
  EXPECT_EQ(FirstDifference(nrbf::Encode(*locks, kPeerLibrary), lockBytes), "identical");

  // The int arrays as the toolkit's FromIntToByte hands them out (MemoryStream.GetBuffer()).
  for (int n : kIntSizes) {
    SCOPED_TRACE("ints_" + std::to_string(n));
    const std::vector<std::uint8_t> bytes = ReadFile(dir.File("ints_" + std::to_string(n) + ".bin"));
    // GetBuffer() returns the whole buffer, unused tail included. Reading must stop at the end of
    // the stream, and writing must reproduce the tail to match Mono's length.
    EXPECT_EQ(nrbf::FromByteToInt(bytes), Ints(n));
    EXPECT_EQ(FirstDifference(nrbf::FromIntToByte(Ints(n)), bytes), "identical");
  }

  // Everything, the layout probes with a second library and every primitive kind included,
  // survives the generic model unchanged.
  for (const auto& name : Files::ListFiles(dir.path.string())) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = ReadFile(dir.File(name));
    nrbf::Result<nrbf::Value> value = nrbf::Read(bytes);
    // Outside a lambda, so a failure here ends the whole test and skips the files still to come.
    ASSERT_TRUE(value) << value.error;
    auto again = nrbf::Write(*value);
    ASSERT_TRUE(again) << again.error;
    if (name.starts_with("ints_")) continue;  // the buffer's zero tail is not part of the stream
    EXPECT_EQ(FirstDifference(*again, bytes), "identical");
  }
}

TEST(DotnetPeerTest, PeerReadsOurFilesAsItsFixture) {
  INWARD_REQUIRE_PEER();
  PeerFolder dir;
  // Uses the setting rather than kPeerLibrary, so that the peer is given files that carry the
  // configured name.
  const std::string library = Settings::GetString("saves.libraryName");
  ForEachRecordFile([&](const std::string& name, const auto& value) {
    ASSERT_TRUE(Files::WriteAtomic(dir.File(name), nrbf::Encode(value, library)));
  });
  // LockStore passes the plain text first and the pass phrase second, the order Encrypt takes them
  // in.
  auto store = LockStore([](const char* plain, const char* pass) { return *StringCipher::Encrypt(plain, pass); });
  ASSERT_TRUE(Files::WriteAtomic(dir.File("optidat.mzc"), nrbf::Encode(store, library)));
  for (int n : kIntSizes) {
    ASSERT_TRUE(Files::WriteAtomic(dir.File("ints_" + std::to_string(n) + ".bin"), nrbf::FromIntToByte(Ints(n))));
  }
  PeerRun run = RunPeer({"check", dir.path.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Asked for in addition to the exit code, so a run that ends with 0 but never reports success
  // still fails.
  EXPECT_NE(run.output.find("ALL OK"), std::string::npos) << run.output;
}

TEST(DotnetPeerTest, LockTextsCrossBothWays) {
  INWARD_REQUIRE_PEER();
  // Pairs are pass phrase, then plain text. Lengths 31, 32 and 33 lie around the 32-byte block,
  // and the 80-byte pass phrase exceeds SHA-1's 64-byte block, so HMAC hashes it before use.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"m1HighScoreSt_A1b2C3d4", "0"},
      {"totalScore-Hits-9f8e7d6c", "-2147483648"},
      {"CURRENT-PLUS-BALLS-X", "2147483647"},
      {"", "empty pass phrase"},
      {"p\xC3\xA4ss \xE2\x98\x83", ""},
      {"thirty-one", std::string(31, '7')},
      {"thirty-two", std::string(32, '7')},
      {"thirty-three", std::string(33, '7')},
      {std::string(80, 'k'), "\xC3\xBCn\xC3\xAF" "code \xF0\x9F\x8E\xB2"},
  };
  PeerFolder dir;
  std::ofstream ours(dir.File("ours.txt")), theirs(dir.File("theirs.txt"));
  for (const auto& [pass, plain] : cases) {
    // Hex turns an empty string into "-", so a line keeps its two fields even for the empty pass
    // phrase.
    ours << Hex(pass) << ' ' << *StringCipher::Encrypt(plain, pass) << '\n';
    theirs << Hex(pass) << ' ' << Hex(plain) << '\n';
  }
  // Closing flushes the buffered lines. The peer is another process and would otherwise find the
  // files empty or cut short.
  ours.close();
  theirs.close();

  PeerRun decrypted = RunPeer({"decrypt", dir.File("ours.txt"), dir.File("ours.out")});
  ASSERT_EQ(decrypted.exitCode, 0) << decrypted.output;
  PeerRun encrypted = RunPeer({"encrypt", dir.File("theirs.txt"), dir.File("theirs.out")});
  ASSERT_EQ(encrypted.exitCode, 0) << encrypted.output;

  // Results are matched to the cases by line order alone, so both loops must walk the same list.
  std::ifstream plainsFromMono(dir.File("ours.out")), textsFromMono(dir.File("theirs.out"));
  for (const auto& [pass, plain] : cases) {
    SCOPED_TRACE(Hex(pass));
    std::string line;
    ASSERT_TRUE(std::getline(plainsFromMono, line));
    EXPECT_EQ(line, Hex(plain)) << "Mono deciphering our text";
    ASSERT_TRUE(std::getline(textsFromMono, line));
    // Base64 length of 64 bytes of salt and IV plus the padded text. PKCS #7 adds a full block
    // when the text already fills one: 31 bytes give 96 in total and 128 characters, while 32
    // bytes give 128 in total and 172 characters.
    EXPECT_EQ(line.size(), 4 * ((64 + 32 * (plain.size() / 32 + 1) + 2) / 3));
    EXPECT_EQ(StringCipher::Decrypt(line, pass), plain) << "deciphering Mono's text";
  }
}

// The decoder table of tests/codec/Utf8Test.cpp is what Mono's Encoding.UTF8 gives today.
TEST(DotnetPeerTest, Utf8AnswersRecomputedLiveByThePeer) {
  INWARD_REQUIRE_PEER();
  PeerFolder dir;
  {
    // The enclosing braces destroy the stream, and so write out the file, before the peer starts.
    std::ofstream in(dir.File("utf8.txt"));
    for (const auto& c : kUtf8Answers) in << c.bytes << '\n';
  }
  PeerRun run = RunPeer({"utf8", dir.File("utf8.txt"), dir.File("utf8.out")});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream out(dir.File("utf8.out"));
  for (const auto& c : kUtf8Answers) {
    SCOPED_TRACE(c.bytes);
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, c.units) << c.why;
  }
}

// The Base64 table of tests/codec/StringCipherTest.cpp is what Mono's Convert.FromBase64String
// gives today.
TEST(DotnetPeerTest, Base64AnswersRecomputedLiveByThePeer) {
  INWARD_REQUIRE_PEER();
  PeerFolder dir;
  {
    std::ofstream in(dir.File("base64.txt"));
    // Sent as hex so that a space or line break within a text cannot split its line.
    for (const auto& c : kBase64Answers) in << Hex(c.text) << '\n';
  }
  PeerRun run = RunPeer({"base64", dir.File("base64.txt"), dir.File("base64.out")});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream out(dir.File("base64.out"));
  for (const auto& c : kBase64Answers) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    // A row without bytes stands for a text the conversion refuses, which the peer reports as
    // FAIL.
    EXPECT_EQ(line, c.bytes ? std::string(*c.bytes) : "FAIL");
  }
}

TEST(DotnetPeerTest, KnownAnswersRecomputedLiveByThePeer) {
  INWARD_REQUIRE_PEER();
  PeerRun run = RunPeer({"kat"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The checks run only on lines that are present, so empty output would pass them all. The exact
  // counts below catch missing lines.
  const auto counts = ExpectKnownAnswers(run.output);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"cbc", 9}, {"ecb", 6}, {"lock", 5}, {"pbkdf2", 6}}));
}

}  // namespace
}  // namespace inward::peer
