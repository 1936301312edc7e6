// The stored form through the game's own classes against Mono, both ways: files that .NET code
// leaves with nulls (strings, parts, lists, list entries) load, and written back they are the
// bytes Mono wrote, which Mono reads as the same nulls; replacing store entries advances the
// list's change counter as List<T>'s indexer does.
#include <gtest/gtest.h>

#include <filesystem>

#include "dotnet/PeerProcess.h"
#include "state/Mzc.h"
#include "state/SerializableIntListDouble.h"
#include "state/SerializeSomeInfo.h"
#include "state/StateTestSupport.h"

namespace inward {
namespace {

class StoredFormPeerTest : public test::SaveFolderTest {
protected:
  // Mono's files, written once per test into a folder of their own.
  void SetUp() override {
    SaveFolderTest::SetUp();
    mono = root / "mono";
    if (!peer::PeerAvailable()) return;
    const peer::PeerRun run = peer::RunPeer({"nulls", mono.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  Files::Bytes Monos(const std::string& name) const { return Files::ReadAll((mono / name).string()).value_or(Files::Bytes{}); }
  void CopyIn(const std::string& name) const { Put(name, Monos(name)); }
  // What Mono's BinaryFormatter reads from one of our files.
  std::string MonoReads(const std::string& name) const {
    const peer::PeerRun run = peer::RunPeer({"dump", Save(name)});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
  }
  std::string MonoReadsItsOwn(const std::string& name) const {
    return peer::RunPeer({"dump", (mono / name).string()}).output;
  }

  std::filesystem::path mono;
};

TEST_F(StoredFormPeerTest, NullsReadBySaveClassesAreWrittenBackAsNulls) {
  INWARD_REQUIRE_PEER();
  // The named-value store: a key without part, a part without key, null entries in a string array.
  CopyIn("stored_data.infovalues");
  Storing_FilePtr noPart = Saving_StoringFile::GenerateAndLoad(nullptr, "strmv");
  ASSERT_TRUE(noPart);
  EXPECT_EQ(noPart->part.int_value, 0) << "a null part reads as a new one";
  ASSERT_EQ(Saving_StoringFile::Stored().items.size(), 3u);
  EXPECT_EQ(Saving_StoringFile::Stored().items[1]->codename, "") << "a null key reads as \"\"";
  EXPECT_EQ(Saving_StoringFile::Stored().items[1]->part.int_value, 4);
  ASSERT_TRUE(Saving_StoringFile::SaveStoredDisk());
  EXPECT_EQ(Bytes("stored_data.infovalues"), Monos("stored_data.infovalues"));
  EXPECT_EQ(MonoReads("stored_data.infovalues"), MonoReadsItsOwn("stored_data.infovalues"));

  // The lock store: a locked value whose plain slot is null.
  CopyIn("optidat.mzc");
  MezclaPtr lock = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", "m1HighScoreSt_A1b2C3d4"));
  ASSERT_TRUE(lock);
  EXPECT_EQ(Mzc::Peek(*lock), "12");
  ASSERT_TRUE(Mezcla_Storing::SaveStoredDisk());
  EXPECT_EQ(Bytes("optidat.mzc"), Monos("optidat.mzc"));
  // Once the game has used the lock, its plain slot is "" as in .NET's own code.
  EXPECT_EQ(Mzc::ReceiveInt(lock), "12");
  EXPECT_FALSE(lock->value.IsNull());

  // A null list entry in the once-only flags survives an entry added after it.
  CopyIn("FirstInfo.save");
  EXPECT_FALSE(ValueIsDetectedOnce::DetectForever("Tut"));
  EXPECT_TRUE(ValueIsDetectedOnce::DetectForever("startFade"));
  EXPECT_NE(MonoReads("FirstInfo.save").find("List(cap=4,ver=3)[null,\"Tut\",\"startFade\"]"), std::string::npos)
      << MonoReads("FirstInfo.save");

  // Null lists in records.
  CopyIn("SomeInfo.filedat");
  const std::optional<SomeInfo> info = SerializeSomeInfo::L();
  ASSERT_TRUE(info) << "a sound file loads as its record";
  EXPECT_TRUE(info->interModes.items.empty());
  ASSERT_TRUE(SerializeSomeInfo::S(*info));
  EXPECT_EQ(Bytes("SomeInfo.filedat"), Monos("SomeInfo.filedat"));
  auto grid = nrbf::Decode<SerializableIntListDouble>(Monos("grid.bin"));
  ASSERT_TRUE(grid) << grid.error;
  EXPECT_EQ(nrbf::Encode(*grid, SaveFolder::LibraryName()), Monos("grid.bin"));
}

TEST_F(StoredFormPeerTest, ReplacingStoredEntriesCountsAsListChanges) {
  INWARD_REQUIRE_PEER();
  // The same steps as the peer's: three keys, one saved (replaced by itself), one replaced by a
  // new record through InputValueInStored.
  Storing_FilePtr moves = Saving_StoringFile::GenerateAndLoad(nullptr, "strmv");
  Saving_StoringFile::GenerateAndLoad(nullptr, "wrldTknA");
  Saving_StoringFile::GenerateAndLoad(nullptr, "theVolume");
  EXPECT_EQ(Saving_StoringFile::Stored().version, 3);
  moves->part.int_value = 10;
  ASSERT_TRUE(Saving_StoringFile::Saving(moves));
  auto token = std::make_shared<Storing_File>();
  token->codename = "wrldTknA";
  token->part.bool_value = true;
  Saving_StoringFile::InputValueInStored(token);
  EXPECT_EQ(Saving_StoringFile::Stored().version, 5);
  ASSERT_TRUE(Saving_StoringFile::SaveStoredDisk());
  EXPECT_EQ(Bytes("stored_data.infovalues"), Monos("replaced.infovalues"));
}

}  // namespace
}  // namespace inward
