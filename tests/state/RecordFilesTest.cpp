/*
 * Drives the classes that keep small records in the save folder, and checks the returned values,
 * the file names and bytes, and the log lines together. Loads give an optional: a missing file
 * yields a default or nothing, depending on the class, while a damaged one yields nothing and is
 * moved to a ".damaged" name. The fixture's helpers read, place and list the files, and Relaunch
 * drops what was held in memory, so that later answers must come from disk. Several classes share
 * a file name pattern, so the names and numbers chosen in a test decide whether two records
 * collide.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StateTestSupport.h"
#include "platform/io/Debug.h"
#include "state/SerializeBoolListValue.h"
#include "state/SerializeBoolValue.h"
#include "state/SerializeExp.h"
#include "state/SerializeLevelList.h"
#include "state/SerializeObjectAmmount.h"
#include "state/SerializeOptions.h"
#include "state/SerializeSomeInfo.h"
#include "state/SerializeUnlockedThings.h"
#include "state/SerializeUnlockedValue.h"
#include "state/ValueIsDetectedOnce.h"

namespace inward {
namespace {

using test::SaveFolderTest;
using RecordFilesTest = SaveFolderTest;

// Gives the bytes a file should hold, made apart from the class under test but with the same
// library name. That name is part of the stream, so another one would break the byte comparisons.
template <class T>
Files::Bytes Encoded(const T& root) {
  return nrbf::Encode(root, SaveFolder::LibraryName());
}

// Goes through Add instead of filling the items directly, because a NetList also carries a
// capacity that ends up in the file. Lists with equal items but another growth could differ in
// bytes.
nrbf::NetList<BoolFile> Bools(std::initializer_list<bool> values) {
  nrbf::NetList<BoolFile> list;
  for (bool v : values) list.Add(BoolFile{v});
  return list;
}

// ---- once-only flags ----

TEST_F(RecordFilesTest, TheTutorialIsDetectedOnceForeverUntilCleared) {
  EXPECT_TRUE(ValueIsDetectedOnce::DetectForever("Tut"));
  nrbf::NetList<std::string> expected;
  expected.Add("Tut");
  EXPECT_EQ(Bytes("FirstInfo.save"), Encoded(expected));
  LogCapture log;
  EXPECT_FALSE(ValueIsDetectedOnce::DetectForever("Tut"));
  EXPECT_TRUE(log.Contains("THE VALUE (Tut) HAS BEEN DETECTED ONLY ONCE"));
  // After the restart the answer can come only from the file, so this shows that the name was
  // really stored.
  Relaunch();
  EXPECT_FALSE(ValueIsDetectedOnce::DetectForever("Tut"));
  EXPECT_TRUE(ValueIsDetectedOnce::DetectForever("tut"));  // exact names

  ValueIsDetectedOnce::ClearDetectForever("Tut");
  EXPECT_TRUE(ValueIsDetectedOnce::DetectForever("Tut"));
  // The names were added as Tut and tut, then Tut was removed and added again, so it now stands
  // last. The order shows that clearing took out the exact name and left its lower-case neighbour.
  auto list = nrbf::Decode<nrbf::NetList<std::string>>(Bytes("FirstInfo.save"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, (std::vector<std::string>{"tut", "Tut"}));
}

TEST_F(RecordFilesTest, ClearingCreatesTheFileEvenWhenNothingIsRemoved) {
  // There is no file yet, so this covers the path where the name to remove is not found. An empty
  // list is still written.
  ValueIsDetectedOnce::ClearDetectForever("Tut");
  EXPECT_EQ(Bytes("FirstInfo.save"), Encoded(nrbf::NetList<std::string>{}));
}

TEST_F(RecordFilesTest, SingleRunDetectionIgnoresTheFiles) {
  // The name is put into the file first, so the next call would give false if single-run detection
  // looked there.
  ValueIsDetectedOnce::DetectForever("startFade");
  EXPECT_TRUE(ValueIsDetectedOnce::DetectSingleRun("startFade"));
  LogCapture log;
  EXPECT_FALSE(ValueIsDetectedOnce::DetectSingleRun("startFade"));
  EXPECT_TRUE(log.Contains("THE VALUE (startFade) HAS BEEN DETECTED ONCE IN THIS GAME"));
  // The single-run names live in memory, so a restart makes the same name count as new again.
  Relaunch();
  EXPECT_TRUE(ValueIsDetectedOnce::DetectSingleRun("startFade"));
}

TEST_F(RecordFilesTest, ADamagedFirstRunFileLeadsToTheTutorialOnceAndIsRewritten) {
  ValueIsDetectedOnce::DetectForever("Tut");
  std::vector<test::Damage> forms = test::DamagedForms(Bytes("FirstInfo.save"));
  // This one is a sound stream with the wrong element type, which must be treated like broken
  // bytes.
  forms.push_back({"a list of flags", Encoded(Bools({true}))});
  for (const test::Damage& d : forms) {
    SCOPED_TRACE(d.name);
    std::filesystem::remove(Save("FirstInfo.save.damaged"));  // each case's copy takes the first name
    Put("FirstInfo.save", d.bytes);
    LogCapture log;
    // A damaged list holds no names, so the first question gives true again. The second one below
    // gives false, which shows that the rewritten file is readable.
    EXPECT_TRUE(ValueIsDetectedOnce::DetectForever("Tut"));
    EXPECT_TRUE(log.Contains("IS DAMAGED"));
    EXPECT_EQ(Bytes("FirstInfo.save.damaged"), d.bytes);
    EXPECT_FALSE(ValueIsDetectedOnce::DetectForever("Tut"));
  }
}

// ---- level-score lists ----

TEST_F(RecordFilesTest, LevelListsGrowToTheAskedLengthAndNeverShrink) {
  EXPECT_TRUE(SerializeLevelList::GenNewSavingLevelList(1, 20));
  std::optional<nrbf::NetList<SelectedLevelSavedData>> twenty = SerializeLevelList::L(1);
  ASSERT_TRUE(twenty);
  EXPECT_EQ(twenty->items.size(), 20u);
  // Capacity doubles from 4 as items are added: 4, 8, 16, 32. Twenty items do not fit in 16, so it
  // ends at 32.
  EXPECT_EQ(twenty->capacity, 32);

  nrbf::NetList<SelectedLevelSavedData> longer;
  // 25 records are more than the 20 asked for below, and the index in the first field makes each
  // differ, so a cut or reordered list would change the bytes.
  for (int i = 0; i < 25; ++i) longer.Add(SelectedLevelSavedData{i, 0, 0, true, false});
  SerializeLevelList::S(longer, 1);
  const Files::Bytes before = Bytes("LevFile_01.filedat");
  LogCapture log;
  SerializeLevelList::GenNewSavingLevelList(1, 20);
  EXPECT_EQ(Bytes("LevFile_01.filedat"), before);
  // The capture starts after the save above, so this line comes from the second generation: it
  // does save again, but with identical bytes.
  EXPECT_TRUE(log.Contains("JUST SAVED - THE LIST OF SCORES - IN " + Save("LevFile_01.filedat")));
}

TEST_F(RecordFilesTest, TheLevelListsOfTheGameGetTheirNamesAndLengths) {
  SerializeLevelList::LevelsScoreGeneration();
  // The number follows a fixed "LevFile_0", so 60 gives "LevFile_060" and 4 gives "LevFile_04".
  // The list is in name order, which puts 04 before 060.
  EXPECT_EQ(Files(), (std::vector<std::string>{"LevFile_00.filedat", "LevFile_01.filedat", "LevFile_04.filedat",
                                               "LevFile_060.filedat"}));
  for (auto [mode, count] : {std::pair{0, 1}, {1, 20}, {60, 1}, {4, 10}}) {
    SCOPED_TRACE(mode);
    // A list that could not be loaded becomes an empty one here and fails on size 0, so the test
    // does not read an empty optional.
    EXPECT_EQ(SerializeLevelList::L(mode).value_or(nrbf::NetList<SelectedLevelSavedData>{}).items.size(),
              static_cast<std::size_t>(count));
  }
}

// ---- what a missing file gives ----

TEST_F(RecordFilesTest, MissingFilesGiveTheirDefaultsAndWriteNothing) {
  LogCapture log;
  std::optional<nrbf::NetList<BoolFile>> fresh = SerializeBoolListValue::GenerationBoolLoading("Levels", 3);
  // The asked-for count of 3 sets the length of the default list, with every flag false.
  EXPECT_EQ(fresh, Bools({false, false, false}));
  EXPECT_TRUE(log.Contains("RETURNED SAME FILE AGAIN"));

  // From here on the defaults fall into two groups: some classes give an empty or fresh record,
  // others give no record. Callers of the second group must test the result before using it.
  EXPECT_EQ(SerializeBoolListValue::L("x"), nrbf::NetList<BoolFile>{});
  EXPECT_TRUE(log.Contains("TRYING TO LOAD - INT - DOESNT EXIST IN " + Save("IntValue_x.filedat")));
  EXPECT_EQ(SerializeBoolValue::L("x"), BoolFile{false});
  EXPECT_FALSE(SerializeExp::L());
  EXPECT_EQ(SerializeLevelList::L(60), nrbf::NetList<SelectedLevelSavedData>{});
  EXPECT_FALSE(SerializeObjectAmmount::L(3));
  EXPECT_FALSE(SerializeOptions::L());
  EXPECT_EQ(SerializeSomeInfo::L(), SerializeSomeInfo::GenNew());
  EXPECT_EQ(SerializeSomeInfo::GenNew().interModes.items, (std::vector<std::int32_t>{1, 0}));
  EXPECT_FALSE(SerializeUnlockedValue::L(3));
  EXPECT_TRUE(log.Contains("TRYING TO LOAD (ObjectAmmount) DOESNT EXIST IN " + Save("SFile3.filedat")));
  // Cleared so that the single entry counted below can come only from the next load.
  log.Clear();
  EXPECT_FALSE(SerializeUnlockedThings::L());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[0].message, "TRYING TO LOAD (UnlockedThings) DOESNT EXIST IN " + Save("nlck.filedat"));

  // A default must stay in memory: had a load written it, a later load could not tell it from a
  // real save.
  EXPECT_TRUE(Files().empty());
}

// ---- save and load ----

TEST_F(RecordFilesTest, EveryRecordFileReadsBackWhatWasSaved) {
  ExpData exp{12.5f, -0.75f};
  ASSERT_TRUE(SerializeExp::S(exp));
  EXPECT_EQ(SerializeExp::L(), exp);

  someoptionsdata options;
  // Values other than the defaults are set, so a load that returned a fresh record would not
  // compare equal.
  options.musicVolume = 0.5f;
  options.trailRenderer = false;
  ASSERT_TRUE(SerializeOptions::S(options));
  EXPECT_EQ(SerializeOptions::L(), options);
  EXPECT_EQ(someoptionsdata{}.ballsRanB, 6);

  SomeInfo info = SerializeSomeInfo::GenNew();
  info.ranB = 9;
  ASSERT_TRUE(SerializeSomeInfo::S(info));
  EXPECT_EQ(SerializeSomeInfo::L(), info);

  UnlockedThings none{std::nullopt, 3};
  ASSERT_TRUE(SerializeUnlockedThings::S(none));
  EXPECT_EQ(SerializeUnlockedThings::L(), none);  // no list stays no list
  UnlockedThings some{nrbf::NetList<std::int32_t>{}, 1};
  // The list has to be present before Add is reached through the optional, which is why the record
  // was built with an empty list and not with none.
  some.inter->Add(5);
  ASSERT_TRUE(SerializeUnlockedThings::S(some));
  EXPECT_EQ(SerializeUnlockedThings::L(), some);

  nrbf::NetList<ObjectAmmount> amounts;
  amounts.Add(ObjectAmmount("coins", 250, true));
  // A missing name and a negative amount must survive as they are, without turning into an empty
  // text or zero.
  amounts.Add(ObjectAmmount(std::nullopt, -1, false));
  ASSERT_TRUE(SerializeObjectAmmount::S(amounts, 3));
  EXPECT_EQ(SerializeObjectAmmount::L(3), amounts);

  // Both this class and the amounts above write "SFile" plus the number. Using 7 here and 3 there
  // keeps one from overwriting the other.
  ASSERT_TRUE(SerializeUnlockedValue::S(TheUnlockedValue{42}, 7));
  EXPECT_EQ(SerializeUnlockedValue::L(7), TheUnlockedValue{42});

  ASSERT_TRUE(SerializeBoolListValue::Saving(Bools({true, false}), "Levels"));
  // The file holds 2 flags and 5 are asked for, yet 2 come back: the count matters when the file
  // is missing and does not lengthen a stored list.
  EXPECT_EQ(SerializeBoolListValue::GenerationBoolLoading("Levels", 5), Bools({true, false}));
  ASSERT_TRUE(SerializeBoolListValue::S(Bools({true}), "list"));
  EXPECT_EQ(SerializeBoolListValue::L("list"), Bools({true}));
  ASSERT_TRUE(SerializeBoolValue::S(BoolFile{true}, "flag"));
  EXPECT_EQ(SerializeBoolValue::L("flag"), BoolFile{true});

  // The listing is in byte order, so upper-case names come before lower-case ones: "SomeInfo"
  // stands ahead of "boolLevels".
  EXPECT_EQ(Files(), (std::vector<std::string>{"IntValue_flag.filedat", "IntValue_list.filedat", "SFile3.filedat",
                                               "SFile7.filedat", "SomeInfo.filedat", "boolLevels.sav", "exp.filedat",
                                               "nlck.filedat", "optidat.filedat"}));
}

TEST_F(RecordFilesTest, SaveAndLoadLinesAreLoggedOnlyForWhatHappened) {
  struct Case {
    const char* name;
    std::function<bool()> save;
    std::function<bool()> load;  // true when it found a record
    std::string saved, loaded;
  };
  const Case cases[] = {
      {"IntValue_ list", [] { return SerializeBoolListValue::S(Bools({true}), "a"); },
       [] { return SerializeBoolListValue::L("a").has_value(); }, ":: JUST SAVED - INT - IN :: " + Save("IntValue_a.filedat"),
       ":: LOADED - INT - IN :: " + Save("IntValue_a.filedat")},
      {"IntValue_ one", [] { return SerializeBoolValue::S(BoolFile{true}, "b"); },
       [] { return SerializeBoolValue::L("b").has_value(); }, ":: JUST SAVED - INT - IN :: " + Save("IntValue_b.filedat"),
       ":: LOADED - INT - IN :: " + Save("IntValue_b.filedat")},
      {"unlocked things", [] { return SerializeUnlockedThings::S(UnlockedThings{}); },
       [] { return SerializeUnlockedThings::L().has_value(); }, ":: JUST SAVED (UnlockedThings) IN :: " + Save("nlck.filedat"),
       ":: LOADED (UnlockedThings) IN :: " + Save("nlck.filedat")},
      {"unlocked value", [] { return SerializeUnlockedValue::S(TheUnlockedValue{1}, 9); },
       [] { return SerializeUnlockedValue::L(9).has_value(); }, ":: JUST SAVED THE AMMOUNT OF ITEMS IN :: " + Save("SFile9.filedat"),
       ":: LOADED THE AMMOUNT OF ITEMS IN :: " + Save("SFile9.filedat")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The first save cannot land: no "JUST SAVED" line may claim it did.
      Files::SetFailBeforeRenameForTesting(true);
      LogCapture log;
      EXPECT_FALSE(c.save());
      // The switch is shared by all file writes, so it must be off again before the second save,
      // which is expected to succeed.
      Files::SetFailBeforeRenameForTesting(false);
      EXPECT_FALSE(log.Contains(c.saved));
    }
    // The first capture has ended with its block, so this one counts the lines of one save and one
    // load alone.
    LogCapture log;
    EXPECT_TRUE(c.save());
    EXPECT_TRUE(c.load());
    EXPECT_EQ(log.Count(c.saved), 1);
    EXPECT_EQ(log.Count(c.loaded), 1);
  }
}

TEST_F(RecordFilesTest, ACrashBeforeTheRenameLeavesTheOldRecordFileWhole) {
  SerializeExp::S(ExpData{1, 2});
  const Files::Bytes before = Bytes("exp.filedat");
  Files::SetFailBeforeRenameForTesting(true);
  LogCapture log;
  // The return value must report the failure, since the file on disk looks just as it did before.
  EXPECT_FALSE(SerializeExp::S(ExpData{3, 4}));
  Files::SetFailBeforeRenameForTesting(false);
  EXPECT_EQ(Bytes("exp.filedat"), before);
  EXPECT_EQ(SerializeExp::L(), (ExpData{1, 2}));
}

// ---- shared name spaces and damage ----

TEST_F(RecordFilesTest, TheSharedNameSpacesGiveNoRecordForTheSiblingsFileAndKeepIt) {
  SerializeBoolListValue::S(Bools({true, true}), "x");
  const Files::Bytes list = Bytes("IntValue_x.filedat");
  // The stream is sound but holds the sibling's class. That gives no record, yet it is not damage,
  // so the file stays where it is.
  EXPECT_FALSE(SerializeBoolValue::L("x"));
  EXPECT_EQ(Bytes("IntValue_x.filedat"), list);
  // The same check the other way round: a single flag on disk, a list asked for.
  SerializeBoolValue::S(BoolFile{true}, "y");
  EXPECT_FALSE(SerializeBoolListValue::L("y"));

  SerializeObjectAmmount::S(nrbf::NetList<ObjectAmmount>{}, 4);
  EXPECT_FALSE(SerializeUnlockedValue::L(4));
  SerializeUnlockedValue::S(TheUnlockedValue{8}, 5);
  EXPECT_FALSE(SerializeObjectAmmount::L(5));

  // The earlier wrong-class loads must have changed nothing, so the rightful classes still read
  // their own records.
  EXPECT_EQ(SerializeBoolListValue::L("x"), Bools({true, true}));
  EXPECT_EQ(SerializeUnlockedValue::L(5), TheUnlockedValue{8});
  for (const std::string& name : Files()) EXPECT_FALSE(name.ends_with(".damaged")) << name;
}

// Each file class over a damaged file or a root of another class: the load gives no record
// (not the missing-file default, which would pass a damaged save off as a fresh one), the bytes
// are kept aside, and the next save is sound.
TEST_F(RecordFilesTest, DamagedRecordFilesAreKeptAsideAndLoadAsNoRecord) {
  struct Case {
    // The load returns true when nothing was found, so the same function serves before the repair
    // and, negated, after it.
    const char* file;
    std::function<bool()> save;
    std::function<bool()> loadsNoRecord;
  };
  const Case cases[] = {
      {"boolLevels.sav", [] { return SerializeBoolListValue::Saving(Bools({true}), "Levels"); },
       [] { return !SerializeBoolListValue::GenerationBoolLoading("Levels", 2); }},
      {"IntValue_x.filedat", [] { return SerializeBoolListValue::S(Bools({true}), "x"); },
       [] { return !SerializeBoolListValue::L("x"); }},
      {"IntValue_y.filedat", [] { return SerializeBoolValue::S(BoolFile{true}, "y"); },
       [] { return !SerializeBoolValue::L("y"); }},
      {"exp.filedat", [] { return SerializeExp::S(ExpData{1, 1}); }, [] { return !SerializeExp::L(); }},
      {"LevFile_01.filedat", [] { return SerializeLevelList::S(nrbf::NetList<SelectedLevelSavedData>{}, 1); },
       [] { return !SerializeLevelList::L(1); }},
      {"SFile3.filedat", [] { return SerializeObjectAmmount::S(nrbf::NetList<ObjectAmmount>{}, 3); },
       [] { return !SerializeObjectAmmount::L(3); }},
      {"optidat.filedat", [] { return SerializeOptions::S(someoptionsdata{}); }, [] { return !SerializeOptions::L(); }},
      {"SomeInfo.filedat", [] { return SerializeSomeInfo::S(SomeInfo{}); }, [] { return !SerializeSomeInfo::L(); }},
      {"nlck.filedat", [] { return SerializeUnlockedThings::S(UnlockedThings{}); }, [] { return !SerializeUnlockedThings::L(); }},
      {"SFile4.filedat", [] { return SerializeUnlockedValue::S(TheUnlockedValue{2}, 4); }, [] { return !SerializeUnlockedValue::L(4); }},
  };
  const Files::Bytes otherClass = Encoded(Mezcla{});  // sound, but of no file class here
  for (const Case& c : cases) {
    // A sound file comes first, because the damaged forms are derived from its bytes.
    ASSERT_TRUE(c.save()) << c.file;
    std::vector<test::Damage> forms = test::DamagedForms(Bytes(c.file));
    forms.push_back({"a record of another class", otherClass});
    for (const test::Damage& d : forms) {
      SCOPED_TRACE(std::string(c.file) + ": " + d.name);
      std::filesystem::remove(Save(std::string(c.file) + ".damaged"));  // each case's copy takes the first name
      Put(c.file, d.bytes);
      LogCapture log;
      EXPECT_TRUE(c.loadsNoRecord());
      EXPECT_TRUE(log.Contains("THE FILE (" + Save(c.file) + ") IS DAMAGED"));
      EXPECT_FALSE(log.Contains("RETURNED SAME FILE AGAIN"));  // not the missing-file path
      EXPECT_EQ(Bytes(std::string(c.file) + ".damaged"), d.bytes);
      // The damaged file was moved and not copied, so the name is free for the save that follows.
      EXPECT_FALSE(Has(c.file));
      ASSERT_TRUE(c.save());
      // The new save must be found again, which shows that the damage left nothing behind that
      // disturbs later loads.
      EXPECT_FALSE(c.loadsNoRecord());
    }
  }
}

// Growing a level list over a damaged file starts from an empty list: the player's bytes are
// already kept aside, so the rewrite cannot lose them.
TEST_F(RecordFilesTest, ALevelListOverADamagedFileIsRebuiltBesideTheKeptCopy) {
  const Files::Bytes damaged{'h', 'e', 'l', 'l', 'o'};
  Put("LevFile_04.filedat", damaged);
  // Loading yields no record for these five bytes, so the growth starts at zero and adds the 10
  // entries asked for.
  EXPECT_TRUE(SerializeLevelList::GenNewSavingLevelList(4, 10));
  EXPECT_EQ(Bytes("LevFile_04.filedat.damaged"), damaged);
  std::optional<nrbf::NetList<SelectedLevelSavedData>> list = SerializeLevelList::L(4);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items.size(), 10u);
}

}  // namespace
}  // namespace inward
