#pragma once
// A fresh save folder for each test: a temporary data folder set as the persistent data path,
// every static store and the world state reset, and helpers to reach the files by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "codec/Nrbf.h"
#include "state/Mezcla_Storing.h"
#include "state/SaveFolder.h"
#include "state/Saving_StoringFile.h"
#include "state/ValueIsDetectedOnce.h"
#include "state/WS.h"

namespace inward::test {

inline void ResetState() {
  Mezcla_Storing::ResetForTesting();
  Saving_StoringFile::ResetForTesting();
  ValueIsDetectedOnce::ResetForTesting();
  WS::ResetForTesting();
  Files::SetFailBeforeRenameForTesting(false);
}

class SaveFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("inward-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Files::SetPersistentDataPath(root.string());
    ResetState();
  }
  void TearDown() override {
    ResetState();
    std::filesystem::remove_all(root);
  }

  // A new run of the application: the process-wide stores forget what they hold.
  static void Relaunch() { ResetState(); }

  std::string Save(const std::string& name) const { return (root / "SaveData" / name).string(); }
  Files::Bytes Bytes(const std::string& name) const { return Files::ReadAll(Save(name)).value_or(Files::Bytes{}); }
  bool Has(const std::string& name) const { return std::filesystem::exists(Save(name)); }
  void Put(const std::string& name, const Files::Bytes& bytes) const {
    std::filesystem::create_directories(root / "SaveData");
    std::ofstream out(Save(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  template <class T>
  void PutRecord(const std::string& name, const T& root) const {
    Put(name, nrbf::Encode(root, SaveFolder::LibraryName()));
  }
  // The names of the files in the save folder, sorted.
  std::vector<std::string> Files() const { return inward::Files::ListFiles((root / "SaveData").string()); }

  std::filesystem::path root;
  static inline int counter = 0;
};

// Damaged forms of a good stream: each must be refused as a whole by the reader.
struct Damage {
  const char* name;
  Files::Bytes bytes;
};
inline std::vector<Damage> DamagedForms(const Files::Bytes& good) {
  std::vector<Damage> out;
  out.push_back({"empty file", {}});
  out.push_back({"text", Files::Bytes{'h', 'e', 'l', 'l', 'o'}});
  out.push_back({"header only", Files::Bytes(good.begin(), good.begin() + std::min<std::size_t>(17, good.size()))});
  out.push_back({"cut in the middle", Files::Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))});
  out.push_back({"last byte missing", Files::Bytes(good.begin(), good.end() - 1)});
  Files::Bytes flipped = good;
  flipped[0] ^= 0xFF;  // not a stream header any more
  out.push_back({"altered header", flipped});
  return out;
}

}  // namespace inward::test
