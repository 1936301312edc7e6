// The game's save classes against files of the game's .NET build: Mono's BinaryFormatter writes
// every kind of file, our stores and file classes load them with the right values; our stores
// and file classes write, Mono reads its own fixture values back. The files Mono wrote are also
// checked in (fuzz/corpus/nrbf, made by the peer's "write"), so the loading half runs without
// Mono too. Fixture values: tests/dotnet/PeerFixture.h (the peer's own Fixture, value for value);
// the records filled in the scene cross the same way through the peer's write-scene and
// check-scene, with the fixture below.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "StateTestSupport.h"
#include "dotnet/PeerFixture.h"
#include "dotnet/PeerProcess.h"
#include "state/Mzc.h"
#include "state/ObjectName.h"
#include "state/ObjectsList.h"
#include "state/SaveCheck.h"
#include "state/SaveJson.h"
#include "state/SerializeBoolListValue.h"
#include "state/SerializeBoolValue.h"
#include "state/SerializeExp.h"
#include "state/SerializeLevelList.h"
#include "state/SerializeObjectAmmount.h"
#include "state/SerializeOptions.h"
#include "state/SerializeSomeInfo.h"
#include "state/SerializeUnlockedThings.h"
#include "state/SerializeUnlockedValue.h"
#include "state/SelectedLevelDataList.h"

namespace inward {
namespace {

using test::SaveFolderTest;

template <class T>
Files::Bytes Encoded(const T& root) {
  return nrbf::Encode(root, SaveFolder::LibraryName());
}

// The fixture's files as the typed encoder lays them out, by name. Two records with equal
// encodings under one library hold the same values, lists' capacity and change count included.
std::map<std::string, Files::Bytes> ExpectedFiles() {
  std::map<std::string, Files::Bytes> out;
  peer::ForEachRecordFile([&](const std::string& name, const auto& value) { out[name] = Encoded(value); });
  return out;
}

// The records the game fills in the scene, value for value as the peer's Fixture.SceneRecords.
template <class Visit>
void ForEachSceneRecordFile(Visit&& visit) {
  nrbf::NetList<SelectedLevelDataList> levels;
  levels.Add({"Block 1", LevelConfigurationMap2{}, SelectedLevelSavedData{900, 0, -1, true, false}, 3, 250,
              std::numeric_limits<std::int32_t>::min()});
  levels.Add({});
  levels.Add({"Bl\xC3\xB6" "ck \xE2\x98\x83", std::nullopt, SelectedLevelSavedData{}, 0, 0,
              std::numeric_limits<std::int32_t>::max()});
  visit("SelectedLevelDataList.bin", levels);

  nrbf::NetList<ObjectsList> lists;
  ObjectsList menu{"menu", nrbf::NetList<std::optional<StoredGameObject>>{}};
  menu.objectsList->Add(StoredGameObject{"Play"});
  menu.objectsList->Add(std::nullopt);
  menu.objectsList->Add(StoredGameObject{std::nullopt});  // an object, unnamed
  menu.objectsList->Add(StoredGameObject{"HowToPlay"});
  menu.objectsList->Add(StoredGameObject{""});
  lists.Add(menu);
  lists.Add({});
  lists.Add({"", nrbf::NetList<std::optional<StoredGameObject>>{}});
  lists.Add({std::nullopt, nrbf::NetList<std::optional<StoredGameObject>>{}});  // shares the empty backing array
  visit("ObjectsList.bin", lists);

  nrbf::NetList<ObjectName> finds;
  finds.Add({StoredComponent{"HowToPlay"}});
  finds.Add({});
  visit("ObjectName.bin", finds);
  visit("ObjectName_one.bin", ObjectName{StoredComponent{"REF"}});
}

Storing_File_Part OurPart(const peer::Storing_File_Part& p) {
  return {p.string_value, p.float_value, p.int_value, p.bool_value, p.array_string_value, p.array_float_value,
          p.array_int_value, p.array_bool_value};
}

class StatePeerTest : public SaveFolderTest {
protected:
  void CopyIn(const std::filesystem::path& from) {
    std::filesystem::create_directories(root / "SaveData");
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      std::filesystem::copy_file(entry.path(), root / "SaveData" / entry.path().filename());
    }
  }

  // Loads every file of the game's kinds through the game's own classes. Each record loaded must
  // encode to exactly the bytes Mono wrote (so every value, null and list counter came through);
  // with `fixture`, it must also hold the fixture's values.
  void ExpectMonosFilesLoad(bool fixture) {
    const auto expected = ExpectedFiles();
    std::map<std::string, Files::Bytes> written;
    for (const std::string& name : Files()) written[name] = Bytes(name);
    auto same = [&](const std::string& file, const auto& ours) {
      EXPECT_EQ(Encoded(ours), written.at(file)) << file << " loaded with other values than Mono wrote";
      if (fixture) {
        EXPECT_EQ(Encoded(ours), expected.at(file)) << file << " loaded with other values than the fixture's";
      }
    };

    for (const peer::LockEntry& l : peer::kLocks) {
      SCOPED_TRACE(l.pass);
      MezclaPtr lock = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", l.pass));
      EXPECT_EQ(Mzc::ReceiveInt(lock), l.plain);
    }
    MezclaPtr open = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", peer::kUnlockedPass));
    EXPECT_TRUE(open->isEncrypted);  // saved unlocked by the fixture; locked again on load
    EXPECT_EQ(Mzc::ReceiveInt(open), peer::kUnlockedValue);
    EXPECT_EQ(Mezcla_Storing::Stored().items.size(), std::size(peer::kLocks) + 1);
    EXPECT_EQ(Mezcla_Storing::Stored().capacity, 8);
    EXPECT_EQ(Mezcla_Storing::Stored().version, 6);

    Storing_FilePtr moves = Saving_StoringFile::GenerateAndLoad(nullptr, "strmv");
    if (fixture) {
      EXPECT_EQ(moves->part.int_value, 10);
    }
    nrbf::NetList<Storing_File> named;
    named.capacity = Saving_StoringFile::Stored().capacity;
    named.version = Saving_StoringFile::Stored().version;
    for (const Storing_FilePtr& r : Saving_StoringFile::Stored().items) named.items.push_back(*r);
    same("stored_data.infovalues", named);

    EXPECT_FALSE(ValueIsDetectedOnce::DetectForever("Tut"));
    same("boolLevels.sav", SerializeBoolListValue::GenerationBoolLoading("Levels", 0).value_or(nrbf::NetList<BoolFile>{}));
    same("IntValue_flag.filedat", SerializeBoolValue::L("flag").value_or(BoolFile{}));
    same("IntValue_list.filedat", SerializeBoolListValue::L("list").value_or(nrbf::NetList<BoolFile>{}));
    EXPECT_FALSE(SerializeBoolListValue::L("flag"));  // the sibling's files: no record
    EXPECT_FALSE(SerializeBoolValue::L("list"));
    same("exp.filedat", SerializeExp::L().value_or(ExpData{}));
    same("LevFile_01.filedat", SerializeLevelList::L(1).value_or(nrbf::NetList<SelectedLevelSavedData>{}));
    same("LevFile_060.filedat", SerializeLevelList::L(60).value_or(nrbf::NetList<SelectedLevelSavedData>{}));
    same("SFile3.filedat", SerializeObjectAmmount::L(3).value_or(nrbf::NetList<ObjectAmmount>{}));
    same("SFile7.filedat", SerializeUnlockedValue::L(7).value_or(TheUnlockedValue{}));
    EXPECT_FALSE(SerializeUnlockedValue::L(3));
    EXPECT_FALSE(SerializeObjectAmmount::L(7));
    same("optidat.filedat", SerializeOptions::L().value_or(someoptionsdata{}));
    same("SomeInfo.filedat", SerializeSomeInfo::L().value_or(SomeInfo{}));
    same("nlck.filedat", SerializeUnlockedThings::L().value_or(UnlockedThings{}));

    for (const auto& report : SaveCheck::CheckFolder(root.string())) {
      if (report.verdict == SaveCheck::Verdict::NotASave) continue;
      EXPECT_EQ(report.verdict, SaveCheck::Verdict::Sound) << report.name << ": " << report.detail;
    }
    for (const std::string& name : Files()) EXPECT_FALSE(name.ends_with(".damaged")) << name;
  }
};

TEST_F(StatePeerTest, FilesMonoWroteLoadIntoOurStores) {
  const std::filesystem::path corpus = std::filesystem::path(INWARD_SOURCE_DIR) / "fuzz" / "corpus" / "nrbf";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  CopyIn(corpus);
  // The checked-in named-value file is a larger store than the fixture's; its values are
  // checked against Mono's bytes only.
  ExpectMonosFilesLoad(/*fixture=*/false);
}

TEST_F(StatePeerTest, FilesThePeerWritesNowLoadIntoOurStores) {
  INWARD_REQUIRE_PEER();
  peer::PeerRun run = peer::RunPeer({"write", (root / "SaveData").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectMonosFilesLoad(/*fixture=*/true);
}

TEST_F(StatePeerTest, ThePeerReadsWhatOurStoresAndFileClassesWrite) {
  INWARD_REQUIRE_PEER();
  // The files no class of ours writes come from the typed fixture.
  std::filesystem::create_directories(root / "SaveData");
  peer::ForEachRecordFile([&](const std::string& name, const auto& value) { PutRecord(name, value); });
  for (int n : peer::kIntSizes) Put("ints_" + std::to_string(n) + ".bin", nrbf::FromIntToByte(peer::Ints(n)));
  for (const char* ours : {"stored_data.infovalues", "FirstInfo.save", "boolLevels.sav", "IntValue_flag.filedat",
                           "IntValue_list.filedat", "exp.filedat", "LevFile_01.filedat", "LevFile_060.filedat",
                           "SFile3.filedat", "SFile7.filedat", "optidat.filedat", "SomeInfo.filedat", "nlck.filedat"}) {
    std::filesystem::remove(Save(ours));
  }

  for (const peer::LockEntry& l : peer::kLocks) Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock(l.plain, l.pass));
  Mezcla_Storing::GenerateAndLoad(std::make_shared<Mezcla>(Mezcla{false, peer::kUnlockedValue, "", peer::kUnlockedPass}));
  ASSERT_TRUE(Mezcla_Storing::SaveStoredDisk());  // as built: Saving would count one more change

  for (const peer::Storing_File& f : peer::NamedValues().items) {
    auto record = std::make_shared<Storing_File>();
    record->part = OurPart(f.part);
    Saving_StoringFile::GenerateAndLoad(record, f.codename);
  }
  ASSERT_TRUE(Saving_StoringFile::SaveStoredDisk());

  ASSERT_TRUE(ValueIsDetectedOnce::DetectForever("Tut"));
  nrbf::NetList<BoolFile> bools;
  for (bool b : {true, false, true}) bools.Add(BoolFile{b});
  ASSERT_TRUE(SerializeBoolListValue::Saving(bools, "Levels"));
  ASSERT_TRUE(SerializeBoolValue::S(BoolFile{true}, "flag"));
  ASSERT_TRUE(SerializeBoolListValue::S(nrbf::NetList<BoolFile>{}, "list"));
  ASSERT_TRUE(SerializeExp::S(ExpData{12.5f, 0.75f}));
  nrbf::NetList<SelectedLevelSavedData> levels;
  for (int i = 0; i < 20; ++i) levels.Add({i * 100, i * 10, i, i % 2 == 0, i < 5});
  ASSERT_TRUE(SerializeLevelList::S(levels, 1));
  ASSERT_TRUE(SerializeLevelList::GenNewSavingLevelList(60, 1));
  nrbf::NetList<ObjectAmmount> amounts;
  amounts.Add(ObjectAmmount("coins", 250, true));
  amounts.Add(ObjectAmmount("gems", -1, false));
  amounts.Add(ObjectAmmount(std::nullopt, 0, false));
  ASSERT_TRUE(SerializeObjectAmmount::S(amounts, 3));
  ASSERT_TRUE(SerializeUnlockedValue::S(TheUnlockedValue{42}, 7));
  someoptionsdata options;
  options.musicVolume = 0.5f;
  options.trailRenderer = false;
  ASSERT_TRUE(SerializeOptions::S(options));
  SomeInfo info = SerializeSomeInfo::GenNew();
  info.ballsAmmount = 3;
  info.isInfinite = true;
  info.ranA = 1;
  info.ranB = 9;
  ASSERT_TRUE(SerializeSomeInfo::S(info));
  ASSERT_TRUE(SerializeUnlockedThings::S(UnlockedThings{std::nullopt, 3}));

  peer::PeerRun run = peer::RunPeer({"check", (root / "SaveData").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("ALL OK"), std::string::npos) << run.output;
}

TEST_F(StatePeerTest, ThePeerStillReadsItsFilesAfterOurStoresRewriteThem) {
  INWARD_REQUIRE_PEER();
  peer::PeerRun wrote = peer::RunPeer({"write", (root / "SaveData").string()});
  ASSERT_EQ(wrote.exitCode, 0) << wrote.output;
  // Load and save back unchanged: a rewrite keeps every value, null and list counter.
  ASSERT_TRUE(Saving_StoringFile::GenerateAndLoad(nullptr, "strmv"));
  ASSERT_TRUE(Saving_StoringFile::SaveStoredDisk());
  ASSERT_TRUE(SerializeLevelList::GenNewSavingLevelList(1, 20));
  ASSERT_TRUE(SerializeLevelList::GenNewSavingLevelList(60, 1));
  ASSERT_TRUE(SerializeSomeInfo::S(*SerializeSomeInfo::L()));
  ASSERT_TRUE(SerializeObjectAmmount::S(*SerializeObjectAmmount::L(3), 3));
  ValueIsDetectedOnce::ClearDetectForever("not there");
  peer::PeerRun run = peer::RunPeer({"check", (root / "SaveData").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(StatePeerTest, SceneRecordsKeepEveryValueAndNullThroughTheCodecAndTheSaveTool) {
  int files = 0;
  ForEachSceneRecordFile([&](const std::string& name, const auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    SCOPED_TRACE(name);
    ++files;
    const Files::Bytes bytes = Encoded(value);
    nrbf::Result<T> back = nrbf::Decode<T>(bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(*back == value);
    // inward-save's picture writes them back byte for byte.
    auto graph = nrbf::Read(bytes);
    ASSERT_TRUE(graph) << graph.error;
    auto fromJson = SaveJson::FromJson(nlohmann::ordered_json::parse(SaveJson::ToJson(*graph).dump()));
    ASSERT_TRUE(fromJson) << fromJson.error;
    auto written = nrbf::Write(*fromJson);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(*written, bytes);
  });
  EXPECT_EQ(files, 4);
  // A root of another of these classes is no record of ours.
  EXPECT_FALSE(nrbf::Decode<ObjectsList>(Encoded(ObjectName{})));
  EXPECT_FALSE(nrbf::Decode<nrbf::NetList<SelectedLevelDataList>>(Encoded(nrbf::NetList<SelectedLevelSavedData>{})));
}

TEST_F(StatePeerTest, SceneRecordsMonoWritesReadAsTheFixtureAndReencodeByteForByte) {
  INWARD_REQUIRE_PEER();
  peer::PeerRun run = peer::RunPeer({"write-scene", root.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int files = 0;
  ForEachSceneRecordFile([&](const std::string& name, const auto& expected) {
    using T = std::remove_cvref_t<decltype(expected)>;
    SCOPED_TRACE(name);
    ++files;
    const Files::Bytes mono = Files::ReadAll((root / name).string()).value_or(Files::Bytes{});
    ASSERT_FALSE(mono.empty());
    nrbf::Result<T> decoded = nrbf::Decode<T>(mono);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_TRUE(*decoded == expected) << "values differ from the fixture";
    EXPECT_EQ(Encoded(*decoded), mono) << "our re-encoding differs from Mono's bytes";
  });
  EXPECT_EQ(files, 4);
}

TEST_F(StatePeerTest, ThePeerReadsOurSceneRecordsAsItsFixture) {
  INWARD_REQUIRE_PEER();
  ForEachSceneRecordFile([&](const std::string& name, const auto& value) {
    ASSERT_TRUE(Files::WriteAtomic((root / name).string(), Encoded(value)));
  });
  peer::PeerRun run = peer::RunPeer({"check-scene", root.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("ALL OK"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace inward
