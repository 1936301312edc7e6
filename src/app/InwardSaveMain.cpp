// inward-save: inspect, check and convert the game's save files.
//
//   inward-save dump FILE          the file's root as JSON on stdout
//   inward-save write JSON OUT     the JSON (as dump prints it; "-" reads stdin) written back as a stream
//   inward-save check DIR          which files of a save folder (or a data folder) are sound
//   inward-save lock PASS VALUE    the lock text of VALUE under PASS
//   inward-save unlock PASS TEXT   the plain value of a lock text
//
// `write` refuses a data folder that a running game holds (its "inward.lock", beside OUT or one
// folder up, as for OUT inside SaveData/), and holds the lock itself while it writes.
//
// Errors go to stderr with exit code 1; usage errors exit with 2. `check` also exits with 1 when
// a save file is damaged, so scripts can test a folder.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/FolderLock.h"
#include "codec/Nrbf.h"
#include "platform/io/Settings.h"
#include "codec/StringCipher.h"
#include "state/SaveCheck.h"
#include "state/SaveJson.h"

namespace {

using namespace inward;

constexpr const char* kUsage =
    "usage: inward-save dump FILE           print the file's root as JSON\n"
    "       inward-save write JSON OUT      write JSON (as dump prints it; - for stdin) back as a save file\n"
    "       inward-save check DIR           say which save files of a save (or data) folder are sound\n"
    "       inward-save lock PASS VALUE     print the lock text of VALUE under PASS\n"
    "       inward-save unlock PASS TEXT    print the plain value of a lock text\n"
    "       inward-save --help              this text\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "inward-save: " << problem << "\n";
  std::cerr << kUsage;
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "inward-save: " << message << "\n";
  return 1;
}

int Dump(const std::string& file) {
  std::string why;
  std::optional<Files::Bytes> bytes = Files::ReadAll(file, Files::maxReadBytes, &why);
  if (!bytes) return Fail("cannot read " + file + (why.empty() ? "" : ": " + why));
  nrbf::Result<nrbf::Value> root = nrbf::Read(*bytes);
  if (!root) return Fail(file + ": " + root.error);
  std::cout << SaveJson::ToJson(*root).dump(2) << "\n";
  return 0;
}

int Write(const std::string& jsonFile, const std::string& out) {
  std::string text;
  if (jsonFile == "-") {
    // Read up to just past the bound, which is enough to refuse; the rest is never held.
    std::vector<char> chunk(std::size_t{1} << 16);
    do {
      std::cin.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      text.append(chunk.data(), static_cast<std::size_t>(std::cin.gcount()));
    } while (std::cin && text.size() <= SaveJson::maxJsonBytes);
  } else {
    std::string why;
    std::optional<std::string> read = Files::ReadText(jsonFile, SaveJson::maxJsonBytes, &why);
    if (!read) return Fail("cannot read " + jsonFile + (why.empty() ? "" : ": " + why));
    text = std::move(*read);
  }
  nrbf::Result<std::vector<std::uint8_t>> bytes = SaveJson::SaveBytesFromText(text);
  if (!bytes) return Fail(jsonFile + ": " + bytes.error);
  // A running game keeps its stores in memory and writes them whole: a file put under it would be
  // overwritten at its next save, or would mix with it.
  const std::filesystem::path folder = std::filesystem::path(out).parent_path();
  std::vector<FolderLock> held;
  for (const std::filesystem::path& dir : {folder, folder.parent_path()}) {
    const std::string name = dir.empty() ? std::string(".") : dir.string();
    if (!held.empty() && name == held.back().Folder()) break;
    FolderLock lock = FolderLock::AcquireIfPresent(name);
    if (!lock.Held()) return Fail("cannot write " + out + ": " + lock.Problem());
    held.push_back(std::move(lock));
    if (dir.empty()) break;
  }
  if (!Files::WriteAtomic(out, *bytes)) return Fail("cannot write " + out);
  return 0;
}

int Check(const std::string& dir) {
  if (!Files::IsDirectory(dir)) return Fail(dir + " is not a folder");
  bool allSound = true;
  int saves = 0;
  for (const SaveCheck::FileReport& r : SaveCheck::CheckFolder(dir)) {
    switch (r.verdict) {
      case SaveCheck::Verdict::Sound: std::cout << r.name << ": sound (" << r.detail << ")\n"; ++saves; break;
      case SaveCheck::Verdict::Damaged:
        std::cout << r.name << ": DAMAGED (" << r.detail << ")\n";
        ++saves;
        allSound = false;
        break;
      case SaveCheck::Verdict::NotASave: std::cout << r.name << ": skipped (" << r.detail << ")\n"; break;
    }
  }
  if (saves == 0) std::cout << "no save files\n";
  return allSound ? 0 : 1;
}

int Lock(const std::string& pass, const std::string& value) {
  std::optional<std::string> text = StringCipher::Encrypt(value, pass);
  if (!text) return Fail("the cipher failed");
  std::cout << *text << "\n";
  return 0;
}

int Unlock(const std::string& pass, const std::string& text) {
  std::optional<std::string> plain = StringCipher::Decrypt(text, pass);
  if (!plain) return Fail("the text does not unlock with this pass phrase");
  std::cout << *plain << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The tool's own messages are its output; the game's log lines would only clutter stderr.
  inward::Debug::SetEchoToStderr(false);
  if (args.empty()) return Usage("a command is needed");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  auto expect = [&](std::size_t n) { return args.size() == n + 1; };
  if (command == "dump") return expect(1) ? Dump(args[1]) : Usage("dump takes FILE");
  if (command == "write") return expect(2) ? Write(args[1], args[2]) : Usage("write takes JSON OUT");
  if (command == "check") return expect(1) ? Check(args[1]) : Usage("check takes DIR");
  if (command == "lock") return expect(2) ? Lock(args[1], args[2]) : Usage("lock takes PASS VALUE");
  if (command == "unlock") return expect(2) ? Unlock(args[1], args[2]) : Usage("unlock takes PASS TEXT");
  return Usage("unknown command " + command);
}
