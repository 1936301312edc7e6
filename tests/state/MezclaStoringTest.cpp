#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "platform/io/Debug.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"

namespace inward {
namespace {

using test::SaveFolderTest;

constexpr const char* kBest = "Qvy8GZwNHmKc_HvVtmcYS";
constexpr const char* kSecond = "tQfDZcBOCbVebUvpp3_TAGpK";
constexpr const char* kMoves = "VFRhy-Gfda3cJ6S2hVt27Y7C";

MezclaPtr Fetch(const char* pass) { return Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", pass)); }

using MezclaStoringTest = SaveFolderTest;

TEST_F(MezclaStoringTest, FirstRunCreatesTheFolderAndWritesOnlyOnSaving) {
  EXPECT_FALSE(std::filesystem::exists(root / "SaveData"));
  MezclaPtr best = Fetch(kBest);
  ASSERT_TRUE(best);
  EXPECT_TRUE(std::filesystem::is_directory(root / "SaveData"));
  EXPECT_FALSE(Has("optidat.mzc"));
  EXPECT_EQ(Mezcla_Storing::FilePath(), Save("optidat.mzc"));

  Mzc::OperationEqualsInt(best, "250");
  EXPECT_TRUE(Mezcla_Storing::Saving(best));
  EXPECT_TRUE(Has("optidat.mzc"));

  Relaunch();
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "250");
}

TEST_F(MezclaStoringTest, AKnownPassPhraseGivesTheStoredObjectNotTheFreshOne) {
  MezclaPtr stored = Fetch(kBest);
  Mzc::OperationEqualsInt(stored, "17");
  MezclaPtr fresh = Mzc::GenerateLock("0", kBest);
  MezclaPtr again = Mezcla_Storing::GenerateAndLoad(fresh);
  EXPECT_EQ(again.get(), stored.get());
  EXPECT_NE(again.get(), fresh.get());
  EXPECT_EQ(Mzc::ReceiveInt(again), "17");
  EXPECT_EQ(Mezcla_Storing::Stored().items.size(), 1u);
}

TEST_F(MezclaStoringTest, AnyChangeInPlaceReachesTheFileAtTheNextSavingOfAnyKey) {
  MezclaPtr best = Fetch(kBest);
  MezclaPtr moves = Fetch(kMoves);
  Mzc::OperationPlusInt(moves, "3");  // a counter changed in memory only...
  Mzc::OperationEqualsInt(best, "90");
  Mezcla_Storing::Saving(best);  // ...goes out with another key's save
  Relaunch();
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kMoves)), "3");
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "90");
}

TEST_F(MezclaStoringTest, ALockNeverFetchedIsNeverWritten) {
  MezclaPtr score = Mzc::GenerateLock("0", "kjfipdhzhlrycr-xdvxyv-j");  // the running score: memory only
  Mzc::OperationEqualsInt(score, "500");
  LogCapture log;
  EXPECT_FALSE(Mezcla_Storing::Saving(score));
  EXPECT_TRUE(log.Contains("THE FILE (" + Save("optidat.mzc") + ") MUST BE FIRST GENERATED"));
  EXPECT_FALSE(Has("optidat.mzc"));

  MezclaPtr best = Fetch(kBest);
  Mezcla_Storing::Saving(best);
  Relaunch();
  EXPECT_TRUE(Mezcla_Storing::Stored().items.empty());
  Fetch(kBest);
  EXPECT_FALSE(Mezcla_Storing::ContainsPassword("kjfipdhzhlrycr-xdvxyv-j"));
}

TEST_F(MezclaStoringTest, SavingAnotherObjectOfAKnownKeyReplacesTheStoredOne) {
  // The cloud load puts records of its own into the world state and saves them.
  MezclaPtr local = Fetch(kBest);
  Fetch(kSecond);
  auto cloud = Mzc::GenerateLock("777", kBest);
  ASSERT_TRUE(Mezcla_Storing::Saving(cloud));
  EXPECT_EQ(Mezcla_Storing::ReturnValueInStored(kBest).get(), cloud.get());
  EXPECT_EQ(Mezcla_Storing::Stored().items[0].get(), cloud.get());  // same place in the list
  Relaunch();
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "777");
}

TEST_F(MezclaStoringTest, TheFileIsReadOnceWhileTheStoreHoldsRecords) {
  Mzc::OperationEqualsInt(Fetch(kBest), "1");
  Mezcla_Storing::Saving(Mezcla_Storing::ReturnValueInStored(kBest));
  const Files::Bytes first = Bytes("optidat.mzc");

  MezclaPtr held = Fetch(kBest);
  Mzc::OperationEqualsInt(held, "2");
  Mezcla_Storing::Saving(held);
  Put("optidat.mzc", first);  // changed behind the store's back: not read again
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "2");
}

TEST_F(MezclaStoringTest, TheListKeepsItsCapacityAndChangeCount) {
  for (const char* p : {kBest, kSecond, kMoves, "a1", "a2"}) Fetch(p);
  Mezcla_Storing::Saving(Mezcla_Storing::ReturnValueInStored(kBest));
  Relaunch();
  Fetch(kBest);
  EXPECT_EQ(Mezcla_Storing::Stored().capacity, 8);  // as List<T> grew it: 4, then 8
  EXPECT_EQ(Mezcla_Storing::Stored().version, 6);  // five adds, and Saving's replacement (an indexer set)
  Fetch("a3");
  Mezcla_Storing::Saving(Mezcla_Storing::ReturnValueInStored(kBest));
  auto list = nrbf::Decode<nrbf::NetList<Mezcla>>(Bytes("optidat.mzc"));
  ASSERT_TRUE(list) << list.error;
  EXPECT_EQ(list->items.size(), 6u);
  EXPECT_EQ(list->capacity, 8);
  EXPECT_EQ(list->version, 8);
}

TEST_F(MezclaStoringTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  MezclaPtr best = Fetch(kBest);
  Mzc::OperationEqualsInt(best, "10");
  Mezcla_Storing::Saving(best);
  const Files::Bytes before = Bytes("optidat.mzc");

  Mzc::OperationEqualsInt(best, "20");
  Files::SetFailBeforeRenameForTesting(true);
  LogCapture log;
  EXPECT_FALSE(Mezcla_Storing::Saving(best));  // reported, not passed off as saved
  Files::SetFailBeforeRenameForTesting(false);
  EXPECT_EQ(Bytes("optidat.mzc"), before);

  Relaunch();
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "10");
}

TEST_F(MezclaStoringTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  MezclaPtr best = Fetch(kBest);
  Mzc::OperationEqualsInt(best, "64");
  Mezcla_Storing::Saving(best);
  const Files::Bytes good = Bytes("optidat.mzc");

  std::vector<test::Damage> forms = test::DamagedForms(good);
  // Sound streams of the wrong kind are damage too: the file name belongs to the lock store.
  nrbf::NetList<Storing_File> named;
  named.Add(Storing_File{"strmv", {}});
  forms.push_back({"a list of named values", nrbf::Encode(named, SaveFolder::LibraryName())});
  forms.push_back({"one lock, not a list", nrbf::Encode(Mezcla{true, "", best->encryption, kBest}, SaveFolder::LibraryName())});
  for (const test::Damage& d : forms) {
    SCOPED_TRACE(d.name);
    Relaunch();
    std::filesystem::remove(Save("optidat.mzc.damaged"));
    Put("optidat.mzc", d.bytes);
    LogCapture log;
    MezclaPtr fresh = Fetch(kBest);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Mzc::ReceiveInt(fresh), "0");
    EXPECT_TRUE(log.Contains("THE FILE (" + Save("optidat.mzc") + ") IS DAMAGED"));
    EXPECT_EQ(Bytes("optidat.mzc.damaged"), d.bytes);
    EXPECT_FALSE(Has("optidat.mzc"));
    // The next save writes a sound file beside the kept copy.
    ASSERT_TRUE(Mezcla_Storing::Saving(fresh));
    Relaunch();
    EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "0");
    EXPECT_EQ(Bytes("optidat.mzc.damaged"), d.bytes);
  }
}

TEST_F(MezclaStoringTest, OnlyTheRecordsThatDoNotUnlockAreDropped) {
  // Built with the file's own layout: one sound lock, one altered, one without a pass phrase,
  // one null, one saved unlocked, then one locked and one unlocked holding no integer (kept: any
  // text is the player's value).
  MezclaPtr best = Mzc::GenerateLock("64", kBest);
  MezclaPtr second = Mzc::GenerateLock("32", kSecond);
  MezclaPtr words = Mzc::GenerateLock("many", "a1");
  Mezcla altered = *second;
  altered.encryption = altered.encryption.substr(0, 124);  // not whole cipher blocks any more
  nrbf::NetList<std::optional<Mezcla>> file;
  file.Add(*best);
  file.Add(altered);
  file.Add(Mezcla{true, "", best->encryption, ""});
  file.Add(std::nullopt);
  file.Add(Mezcla{false, "16", "", kMoves});
  file.Add(*words);
  file.Add(Mezcla{false, "lots", "", "a2"});
  PutRecord("optidat.mzc", file);
  const Files::Bytes original = Bytes("optidat.mzc");

  LogCapture log;
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "64");
  EXPECT_TRUE(log.Contains("record 1 does not unlock"));
  EXPECT_TRUE(log.Contains("record 2 has no pass phrase"));
  EXPECT_TRUE(log.Contains("record 3 is null"));
  EXPECT_EQ(Bytes("optidat.mzc.damaged"), original);
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kSecond)), "0");  // dropped: starts again
  MezclaPtr moves = Fetch(kMoves);
  EXPECT_TRUE(moves->isEncrypted);  // saved unlocked, locked again on load
  EXPECT_EQ(Mzc::ReceiveInt(moves), "16");

  // The sound records were written back at once, before any Saving.
  Relaunch();
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kBest)), "64");
  EXPECT_EQ(Mzc::ReceiveInt(Fetch(kMoves)), "16");
  EXPECT_EQ(Mzc::ReceiveInt(Fetch("a1")), "many");
  EXPECT_EQ(Mzc::ReceiveInt(Fetch("a2")), "lots");
  EXPECT_EQ(Bytes("optidat.mzc.damaged"), original);
}

// OperationEqualsInt stores any text; the load must not throw such a lock away (nor keep the
// file aside as damaged), however many launches it goes through.
TEST_F(MezclaStoringTest, ALockHoldingNoIntegerIsKeptAcrossLoadsAndReadsAsZero) {
  MezclaPtr best = Fetch(kBest);
  Fetch(kMoves);
  ASSERT_TRUE(Mzc::OperationEqualsInt(best, "many"));
  ASSERT_TRUE(Mezcla_Storing::Saving(best));
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE(launch);
    Relaunch();
    LogCapture log;
    MezclaPtr again = Fetch(kBest);
    EXPECT_EQ(Mzc::ReceiveInt(again), "many");
    EXPECT_EQ(Mzc::ToInt(Mzc::ReceiveInt(again)), 0);
    EXPECT_EQ(log.Count("THE FILE (" + Save("optidat.mzc") + ") KEEPS record 0 AS STORED: NO 32-BIT INTEGER, READS AS 0"), 1);
    EXPECT_FALSE(log.Contains(kBest));  // pass phrases are private
    EXPECT_EQ(Mezcla_Storing::Stored().items.size(), 2u);
    EXPECT_FALSE(Has("optidat.mzc.damaged"));
    ASSERT_TRUE(Mezcla_Storing::Saving(Fetch(kMoves)));  // the next save writes it back as it was
  }
}

TEST_F(MezclaStoringTest, NullInputsAreRefusedWithoutTouchingTheStore) {
  LogCapture log;
  EXPECT_FALSE(Mezcla_Storing::GenerateAndLoad(nullptr));
  EXPECT_FALSE(Mezcla_Storing::Saving(nullptr));
  Mezcla_Storing::InputValueInStored(nullptr);
  EXPECT_TRUE(Mezcla_Storing::Stored().items.empty());
  EXPECT_FALSE(Has("optidat.mzc"));
}

}  // namespace
}  // namespace inward
