/*
 * Exercises the keyed store of Storing_File records against its one file, stored_data.infovalues.
 * GenerateAndLoad hands out the record the store itself holds for a key, adding the given default
 * if there is none, and Saving later writes the store to disk. Tests that look at persistence call
 * Relaunch in between, so the next fetch has to read the file again. The later tests plant damaged
 * files or interrupt a write, then check both what is loaded and what is left on disk.
 */
#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "platform/io/Debug.h"
#include "state/Saving_StoringFile.h"

namespace inward {
namespace {

using test::SaveFolderTest;
using SavingStoringFileTest = SaveFolderTest;

Storing_FilePtr WithInt(int v) {
  auto f = std::make_shared<Storing_File>();
  f->part.int_value = v;
  return f;
}

// The fallback counts only while the key is not stored yet, so tests pick one that differs from
// the saved number when they must tell a loaded value from a default.
Storing_FilePtr Fetch(const char* key, int fallback) { return Saving_StoringFile::GenerateAndLoad(WithInt(fallback), key); }

TEST_F(SavingStoringFileTest, TheFirstDefaultWinsAndTheSameRecordComesBack) {
  Storing_FilePtr first = Fetch("strmv", 10);
  Storing_FilePtr second = Fetch("strmv", 99);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(second->part.int_value, 10);
  EXPECT_EQ(Saving_StoringFile::Stored().items.size(), 1u);
  EXPECT_FALSE(Has("stored_data.infovalues"));  // fetching writes nothing
  EXPECT_TRUE(std::filesystem::is_directory(root / "SaveData"));
}

TEST_F(SavingStoringFileTest, TheKeyIsSetOnTheInputEvenWhenItIsNotKept) {
  Fetch("strmv", 10);
  // "strmv" already holds 10, so this record is not kept, yet its codename is still filled in. A
  // null input gives a new record with the key set and a default part.
  Storing_FilePtr dropped = WithInt(5);
  Saving_StoringFile::GenerateAndLoad(dropped, "strmv");
  EXPECT_EQ(dropped->codename, "strmv");
  Storing_FilePtr fresh = Saving_StoringFile::GenerateAndLoad(nullptr, "red_uce");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->codename, "red_uce");
  EXPECT_EQ(fresh->part, Storing_File_Part{});
}

TEST_F(SavingStoringFileTest, OneSavingWritesEveryChangeMadeInPlace) {
  Storing_FilePtr moves = Fetch("strmv", 10);
  Storing_FilePtr token = Saving_StoringFile::GenerateAndLoad(nullptr, "wrldTknA");
  moves->part.int_value = 11;
  token->part.bool_value = true;
  // Only token is passed, but the whole store is written, so the 11 set on moves reaches the file
  // too.
  ASSERT_TRUE(Saving_StoringFile::Saving(token));
  Relaunch();
  EXPECT_EQ(Fetch("strmv", 10)->part.int_value, 11);
  EXPECT_TRUE(Saving_StoringFile::GenerateAndLoad(nullptr, "wrldTknA")->part.bool_value);
}

TEST_F(SavingStoringFileTest, SlotsNeverSetStayAbsentNotEmpty) {
  auto colours = std::make_shared<Storing_File>();
  colours->part.array_bool_value = std::vector<bool>{true, false, false};
  // Passing through GenerateAndLoad first sets the codename and registers the record, without
  // which Saving refuses it.
  Saving_StoringFile::Saving(Saving_StoringFile::GenerateAndLoad(colours, "colors_storing"));
  Relaunch();
  Storing_FilePtr back = Saving_StoringFile::GenerateAndLoad(nullptr, "colors_storing");
  EXPECT_FALSE(back->part.string_value.has_value());
  EXPECT_FALSE(back->part.array_string_value.has_value());
  EXPECT_FALSE(back->part.array_int_value.has_value());
  EXPECT_EQ(back->part.array_bool_value, (std::vector<bool>{true, false, false}));
}

TEST_F(SavingStoringFileTest, EverySlotKindSurvivesTheFile) {
  auto all = std::make_shared<Storing_File>();
  // Fills all eight slots with awkward values: multi-byte UTF-8, a negative zero, both int32
  // limits, a null string beside an empty one, and a bool array that is present but has no
  // elements.
  all->part = {"text \xE2\x98\x83", -0.1f, -7, true, std::vector<std::optional<std::string>>{"a", std::nullopt, "", "a"},
               std::vector<float>{1.5f, -0.f}, std::vector<std::int32_t>{INT32_MIN, 0, INT32_MAX}, std::vector<bool>{}};
  const Storing_File_Part written = all->part;
  Saving_StoringFile::Saving(Saving_StoringFile::GenerateAndLoad(all, "all"));
  Relaunch();
  EXPECT_EQ(Saving_StoringFile::GenerateAndLoad(nullptr, "all")->part, written);
}

TEST_F(SavingStoringFileTest, AnUnknownKeyIsNotWritten) {
  auto loose = std::make_shared<Storing_File>();
  // The codename is set by hand and the record never goes through GenerateAndLoad, so the store
  // has no such key and Saving creates no file.
  loose->codename = "theVolume";
  LogCapture log;
  EXPECT_FALSE(Saving_StoringFile::Saving(loose));
  EXPECT_TRUE(log.Contains("THE FILE (" + Save("stored_data.infovalues") + ") MUST BE FIRST GENERATED"));
  EXPECT_FALSE(Has("stored_data.infovalues"));
  EXPECT_FALSE(Saving_StoringFile::Saving(nullptr));
}

TEST_F(SavingStoringFileTest, SavingANewRecordOfAKnownKeyReplacesTheStoredOne) {
  // The colour unlocks save a new record of their key rather than the fetched one.
  Saving_StoringFile::GenerateAndLoad(nullptr, "colors_storing");
  Fetch("strmv", 10);
  auto replacement = std::make_shared<Storing_File>();
  replacement->codename = "colors_storing";
  replacement->part.array_bool_value = std::vector<bool>{true, true};
  ASSERT_TRUE(Saving_StoringFile::Saving(replacement));
  // "colors_storing" was generated before "strmv", so it sits at index 0; the new record takes
  // over that position instead of being appended.
  EXPECT_EQ(Saving_StoringFile::Stored().items[0].get(), replacement.get());
  Relaunch();
  EXPECT_EQ(Saving_StoringFile::GenerateAndLoad(nullptr, "colors_storing")->part.array_bool_value, (std::vector<bool>{true, true}));
}

TEST_F(SavingStoringFileTest, KeysCompareExactly) {
  Fetch("strmv", 10);
  EXPECT_FALSE(Saving_StoringFile::ContainsPassword("STRMV"));
  EXPECT_FALSE(Saving_StoringFile::ContainsPassword("strmv "));
  EXPECT_FALSE(Saving_StoringFile::ReturnValueInStored(""));
}

TEST_F(SavingStoringFileTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  Storing_FilePtr moves = Fetch("strmv", 10);
  Saving_StoringFile::Saving(moves);
  const Files::Bytes before = Bytes("stored_data.infovalues");
  moves->part.int_value = 3;
  // The switch outlives the call, so it is turned off again before anything else is saved. The
  // refused save leaves 3 in memory and 10 on disk.
  Files::SetFailBeforeRenameForTesting(true);
  LogCapture log;
  EXPECT_FALSE(Saving_StoringFile::Saving(moves));
  Files::SetFailBeforeRenameForTesting(false);
  EXPECT_EQ(Bytes("stored_data.infovalues"), before);
  Relaunch();
  EXPECT_EQ(Fetch("strmv", 10)->part.int_value, 10);
}

TEST_F(SavingStoringFileTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Saves 4 while the loop falls back to 10, so reading 10 shows that nothing from a damaged file
  // was used.
  Storing_FilePtr moves = Fetch("strmv", 4);
  Saving_StoringFile::Saving(moves);
  std::vector<test::Damage> forms = test::DamagedForms(Bytes("stored_data.infovalues"));
  nrbf::NetList<Mezcla> locks;
  locks.Add(Mezcla{true, "", "x", "y"});
  // This and the next form are well-formed encodings whose root is a list of another type; they
  // must be treated as damage too.
  forms.push_back({"a list of locks", nrbf::Encode(locks, SaveFolder::LibraryName())});
  nrbf::NetList<std::string> names;
  names.Add("strmv");
  forms.push_back({"a list of strings", nrbf::Encode(names, SaveFolder::LibraryName())});
  for (const test::Damage& d : forms) {
    SCOPED_TRACE(d.name);
    // Relaunch comes before Put so that the following Fetch reads the planted bytes, and the
    // previous round's .damaged copy is removed so it can't stand in for this one.
    Relaunch();
    std::filesystem::remove(Save("stored_data.infovalues.damaged"));
    Put("stored_data.infovalues", d.bytes);
    LogCapture log;
    Storing_FilePtr fresh = Fetch("strmv", 10);
    EXPECT_EQ(fresh->part.int_value, 10);
    EXPECT_TRUE(log.Contains("THE FILE (" + Save("stored_data.infovalues") + ") IS DAMAGED"));
    EXPECT_EQ(Bytes("stored_data.infovalues.damaged"), d.bytes);
    ASSERT_TRUE(Saving_StoringFile::Saving(fresh));
    Relaunch();
    // With a fallback of 0, the 10 can only come from the file just saved.
    EXPECT_EQ(Fetch("strmv", 0)->part.int_value, 10);
  }
}

TEST_F(SavingStoringFileTest, ANullEntryIsDroppedAndTheRestWrittenBackAtOnce) {
  // Optional elements allow a null to be encoded in the middle of the list, at index 1, the number
  // the log reports.
  nrbf::NetList<std::optional<Storing_File>> file;
  Storing_File token{"wrldTknB", {}};
  token.part.bool_value = true;
  file.Add(token);
  file.Add(std::nullopt);
  file.Add(Storing_File{"red_uce", {}});
  PutRecord("stored_data.infovalues", file);
  const Files::Bytes original = Bytes("stored_data.infovalues");

  LogCapture log;
  EXPECT_TRUE(Saving_StoringFile::GenerateAndLoad(nullptr, "wrldTknB")->part.bool_value);
  EXPECT_TRUE(log.Contains("record 1 is null"));
  EXPECT_EQ(Bytes("stored_data.infovalues.damaged"), original);
  // No Saving was called: the fetch alone rewrote the file. Three entries become two, and
  // "red_uce" moves from index 2 to 1.
  auto rewritten = nrbf::Decode<nrbf::NetList<Storing_File>>(Bytes("stored_data.infovalues"));
  ASSERT_TRUE(rewritten) << rewritten.error;
  ASSERT_EQ(rewritten->items.size(), 2u);
  EXPECT_EQ(rewritten->items[1].codename, "red_uce");
}

}  // namespace
}  // namespace inward
