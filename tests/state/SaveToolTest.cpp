// The JSON picture of save files, the folder check, and the inward-save program over real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>

#include "StateTestSupport.h"
#include "codec/Nrbf.h"
#include "codec/StringCipher.h"
#include "platform/io/Debug.h"
#include "state/Mzc.h"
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

#ifndef INWARD_SAVE_TOOL
// A build can set this to the path of the program. The fallback lets the file compile without it,
// and InwardSaveTest skips its tests when the path is empty.
#define INWARD_SAVE_TOOL ""
#endif

namespace inward {
namespace {

using Json = nlohmann::ordered_json;
using test::SaveFolderTest;

// One file of every kind the game writes, through the game's own classes.
void WriteEveryKind() {
  // Two pass phrases give two separate locks, so the stored list has a record 1 that a later test
  // can alter while record 0 stays whole.
  for (const char* pass : {"Qvy8GZwNHmKc_HvVtmcYS", "tQfDZcBOCbVebUvpp3_TAGpK"}) {
    Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("-15", pass));
  }
  Mezcla_Storing::Saving(Mezcla_Storing::Stored().items[0]);
  auto part = std::make_shared<Storing_File>();
  // The literal is split before the last letter because "e" is a hex digit: joined, the escape
  // would read on as \x9Fe. The values reach for the edges: a repeated and a missing string,
  // negative zero, the smallest and the largest float, and the lowest integer.
  part->part = {"Gr\xC3\xBC\xC3\x9F" "e", 0.1f, -3, true, std::vector<std::optional<std::string>>{"a", std::nullopt, "a"},
                std::vector<float>{-0.f, 1e-45f, 3.4028235e38f, 0.3f}, std::vector<std::int32_t>{INT32_MIN, 7},
                std::vector<bool>{true, false}};
  Saving_StoringFile::GenerateAndLoad(part, "all");
  // A null part under two further keys brings the list to 3 entries, the count that the folder
  // check reports later.
  Saving_StoringFile::GenerateAndLoad(nullptr, "empty");
  Saving_StoringFile::Saving(Saving_StoringFile::GenerateAndLoad(nullptr, "strmv"));
  ValueIsDetectedOnce::DetectForever("Tut");
  ValueIsDetectedOnce::DetectForever("other");
  // Leaves "other" as the one name in the file, in a list that has also seen a removal.
  ValueIsDetectedOnce::ClearDetectForever("Tut");
  nrbf::NetList<BoolFile> bools;
  // Five flags pass the first capacity of 4, so this list is stored with room to spare.
  for (bool b : {true, false, true, true, false}) bools.Add(BoolFile{b});
  SerializeBoolListValue::Saving(bools, "Levels");
  // An empty list is a case of its own, since it has a class but no items to tell it by.
  SerializeBoolListValue::S(nrbf::NetList<BoolFile>{}, "list");
  SerializeBoolValue::S(BoolFile{true}, "flag");
  SerializeExp::S(ExpData{12.5f, 0.1f});
  SerializeLevelList::LevelsScoreGeneration();
  nrbf::NetList<ObjectAmmount> amounts;
  amounts.Add(ObjectAmmount("coins", 250, true));
  // The null name and the negative amount make sure that missing values pass through the JSON as
  // well.
  amounts.Add(ObjectAmmount(std::nullopt, -1, false));
  SerializeObjectAmmount::S(amounts, 3);
  SerializeUnlockedValue::S(TheUnlockedValue{42}, 7);
  SerializeOptions::S(someoptionsdata{});
  SerializeSomeInfo::S(SerializeSomeInfo::GenNew());
  UnlockedThings things{nrbf::NetList<std::int32_t>{}, 2};
  things.inter->Add(5);
  SerializeUnlockedThings::S(things);
}

using SaveJsonTest = SaveFolderTest;

TEST_F(SaveJsonTest, DumpAndWriteReproduceEveryKindOfFileByteForByte) {
  WriteEveryKind();
  std::vector<std::string> names = Files();
  // The tally is 4 level files, 2 under "IntValue_", 2 under "SFile", and one each for the locks,
  // stored values, first-run names, flag list, experience, options, info and unlocked things. A
  // new kind of file in the helper must be counted here and in the check test.
  ASSERT_EQ(names.size(), 16u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Files::Bytes original = Bytes(name);
    auto root = nrbf::Read(original);
    ASSERT_TRUE(root) << root.error;
    // Through text, as the tool passes it.
    const std::string text = SaveJson::ToJson(*root).dump(2);
    auto back = SaveJson::FromJson(Json::parse(text));
    ASSERT_TRUE(back) << back.error << "\n" << text;
    auto bytes = nrbf::Write(*back);
    ASSERT_TRUE(bytes) << bytes.error;
    // Equal bytes are a stricter test than equal values: list capacity and version, null against
    // empty, and the exact float bits must all have survived the text.
    EXPECT_EQ(*bytes, original) << text;
  }
}

// The files Mono's BinaryFormatter wrote (checked in by the codec's tests) come back byte for byte
// too: the picture keeps everything .NET put in them.
TEST(SaveJsonMonoTest, DumpAndWriteReproduceMonosFiles) {
  const std::filesystem::path corpus = std::filesystem::path(INWARD_SOURCE_DIR) / "fuzz" / "corpus" / "nrbf";
  int reproduced = 0;
  for (const std::string& name : Files::ListFiles(corpus.string())) {
    // Files whose name belongs to no save kind are passed over, apart from two named exceptions
    // that are still sound records.
    if (SaveCheck::KindOf(name).empty() && name != "nlck_list.filedat" && name != "serializable_ints.bin") continue;
    SCOPED_TRACE(name);
    const Files::Bytes original = *Files::ReadAll((corpus / name).string());
    auto root = nrbf::Read(original);
    ASSERT_TRUE(root) << root.error;
    auto back = SaveJson::FromJson(Json::parse(SaveJson::ToJson(*root).dump()));
    ASSERT_TRUE(back) << back.error;
    auto bytes = nrbf::Write(*back);
    ASSERT_TRUE(bytes) << bytes.error;
    EXPECT_EQ(*bytes, original);
    ++reproduced;
  }
  // Without this count the test would also pass if the folder were empty or the filter skipped too
  // much.
  EXPECT_EQ(reproduced, 16);  // the 14 files of the game's kinds and two more records of ours
}

TEST_F(SaveJsonTest, TheDumpShowsRecordsAndListsInTheirOwnShape) {
  MezclaPtr lock = Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("5", "Qvy8GZwNHmKc_HvVtmcYS"));
  Mezcla_Storing::Saving(lock);
  Json dump = SaveJson::ToJson(*nrbf::Read(Bytes("optidat.mzc")));
  // The version counts changes to a list and not its items, so 1 item can stand beside version 2.
  Json expected = Json::parse(R"({"list": "Mezcla", "size": 1, "capacity": 4, "version": 2, "items": [
      {"class": "Mezcla", "isEncrypted": true, "value": "", "encryption": "", "password": "Qvy8GZwNHmKc_HvVtmcYS"}]})");
  // The lock text differs from run to run, so it is put in after parsing. The member already
  // exists, which keeps its place in the ordered object.
  expected["items"][0]["encryption"] = lock->encryption;
  // The texts are compared because they show the order of the members as well as their values.
  EXPECT_EQ(dump.dump(), expected.dump());  // member order included

  SerializeSomeInfo::S(SerializeSomeInfo::GenNew());
  EXPECT_EQ(SaveJson::ToJson(*nrbf::Read(Bytes("SomeInfo.filedat"))).dump(),
            R"({"class":"SomeInfo","ballsAmmount":0,"isInfinite":false,"ranA":0,"ranB":0,)"
            R"("interModes":{"list":"System.Int32","size":2,"capacity":4,"version":2,"items":[1,0]}})");
  auto named = std::make_shared<Storing_File>();
  // One float is set and the rest left alone, so the dump shows how unset members look: null for
  // text and arrays, 0 or false for the others. The float appears as 0.1 and not as the longer
  // decimal of its double.
  named->part.float_value = 0.1f;
  Saving_StoringFile::Saving(Saving_StoringFile::GenerateAndLoad(named, "k"));
  EXPECT_EQ(SaveJson::ToJson(*nrbf::Read(Bytes("stored_data.infovalues")))["items"][0]["part"].dump(),
            R"({"class":"Storing_File_Part","string_value":null,"float_value":0.1,"int_value":0,"bool_value":false,)"
            R"("array_string_value":null,"array_float_value":null,"array_int_value":null,"array_bool_value":null})");
}

TEST(SaveJsonFloatTest, FloatsAreTheShortestTextThatReadsBackTheSameBits) {
  struct Case {
    float value;
    const char* text;
  };
  // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to 16777216 before FloatText sees
  // it. The smallest float is nearer 1.4e-45, but "1e-45" already reads back to the same bits.
  // Negative zero keeps its sign.
  const Case cases[] = {{0.1f, "0.1"}, {1.5f, "1.5"}, {-0.f, "-0"}, {0.3f, "0.3"}, {16777217.f, "16777216"},
                        {std::numeric_limits<float>::denorm_min(), "1e-45"}, {std::numeric_limits<float>::max(), "3.4028235e+38"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SaveJson::FloatText(c.value), c.text);
  }
  // Any finite float, through JSON text and back, keeps its bits (seeded: replayable).
  std::mt19937 random(20260101);
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // A random pattern has an exponent of all ones, meaning infinity or NaN, about once in 256, so
    // roughly 78 of the 20000 are skipped. They have no JSON number and are checked separately
    // below.
    if (!std::isfinite(f)) continue;
    const Json j = Json::parse(Json(SaveJson::ToJson(nrbf::Value::Single(f))).dump());
    // JSON numbers are read as doubles, so the value is narrowed to a float before the bits are
    // compared.
    const float back = static_cast<float>(j.get<double>());
    // Comparing bits and not values matters for zero: -0 equals 0 as a number, and a lost sign
    // would pass unseen.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << SaveJson::FloatText(f);
  }
  // JSON has no number for these values, so they are written as strings.
  EXPECT_EQ(SaveJson::ToJson(nrbf::Value::Single(std::numeric_limits<float>::quiet_NaN())), "NaN");
  EXPECT_EQ(SaveJson::ToJson(nrbf::Value::Single(-std::numeric_limits<float>::infinity())), "-Infinity");
}

TEST(SaveJsonWriteTest, WrongPicturesAreRefusedWithThePlace) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The texts are all valid JSON, so each refusal comes from the picture's own rules. Limits are
  // tried just past the edge: 2147483648 is one over the largest Int32 and 65537 one over the
  // largest capacity. Writing 2e9 makes a floating-point number, refused for its type, while
  // 2000000000 is an integer and meets the limit.
  const Case cases[] = {
      {R"({"class": "Nope"})", "unknown class Nope"},
      {R"({"class": "BoolFile"})", ".value: missing"},
      {R"({"class": "BoolFile", "value": 1})", ".value: expected true or false"},
      {R"({"class": "BoolFile", "value": true, "extra": 1})", "has no member extra"},
      {R"({"class": "TheUnlockedValue", "value": 2147483648})", "out of range for Int32"},
      {R"({"class": "ExpData", "exp": "x", "add": 0})", ".exp: expected a number for Single"},
      {R"({"class": "ExpData", "exp": 1e39, "add": 0})", "out of range for Single"},
      {R"({"list": "BoolFile", "size": 2, "items": [null]})", "\"size\" is 2 but 1 items are given"},
      {R"({"list": "BoolFile", "capacity": 0, "items": [null]})", "\"capacity\" must be at least the size"},
      // A length the picture only claims is bounded before anything is made for it.
      {R"({"list": "BoolFile", "capacity": 2e9, "items": []})", "\"capacity\" must be an integer"},
      {R"({"list": "BoolFile", "capacity": 2000000000, "items": []})", "\"capacity\" 2000000000 is more than the 65536"},
      {R"({"list": "System.Int32", "capacity": 10000000, "items": []})", "\"capacity\" 10000000 is more than the 65536"},
      {R"({"list": "Mezcla", "capacity": 65537, "items": []})", "\"capacity\" 65537 is more than the 65536"},
      {R"({"list": "Nope", "items": []})", "cannot write a list of Nope"},
      {R"({"list": "BoolFile", "items": [{"class": "ExpData", "exp": 0, "add": 0}]})", "[0]: expected class BoolFile, found ExpData"},
      {R"({"class": "Storing_File", "codename": "k", "part": {"class": "Storing_File_Part", "string_value": null,
          "float_value": 0, "int_value": 0, "bool_value": false, "array_string_value": [1], "array_float_value": null,
          "array_int_value": null, "array_bool_value": null}})", ".part.array_string_value[0]: expected a string or null"},
      {R"([1, 2])", "the root must be a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto got = SaveJson::FromJson(Json::parse(c.json));
    ASSERT_FALSE(got);
    // The place is part of the expected text, so a correct complaint about the wrong member fails
    // as well.
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
  }
}

// The whole way from text to bytes: every bound gives its reason, and what passes them all is a
// stream the game reads.
TEST(SaveJsonWriteTest, TextBeyondTheBoundsOfASaveIsRefusedWithTheBound) {
  // Puts the separator between parts but not before the first, so 3 times "a" gives "a,a,a" and
  // the result fits inside JSON brackets.
  auto repeat = [](const std::string& part, int times, const std::string& separator = ",") {
    std::string out;
    for (int i = 0; i < times; ++i) out += (i ? separator : "") + part;
    return out;
  };
  // A record holding lists of `capacity` slots each, `count` of them.
  auto lists = [&](const std::string& inner, int count) {
    // Wraps the inner list in `count` records, so a short text multiplies the slots it claims: 65
    // records around a list of 65536 slots claim 4259840.
    return R"({"list": "SerializableIntListDouble", "items": [)" +
           repeat(R"({"class": "SerializableIntListDouble", "name": null, "values": )" + inner + "}", count) + "]}";
  };
  // 65536 integers of 4 bytes take 262144 bytes in the stream, even though the list has no items.
  // 17 of them make 4456448 bytes, over the 4194304 allowed.
  const std::string int32s = R"({"list": "System.Int32", "capacity": 65536, "items": []})";
  // The slots here hold references, all null, and a run of nulls takes little space in a stream.
  // Such a list claims many slots for few bytes, which is what the reader's budget limits.
  const std::string nulls = R"({"list": "SerializableIntList", "capacity": 65536, "items": []})";
  const std::string listOfInt32s = R"({"list": "SerializableIntList", "items": [{"class": "SerializableIntList", "values": )" + int32s + "}]}";
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // The rows trip one bound after another. The first text is 16777215 blanks and 3 characters, so
  // 2 bytes too long. The 65 lists pass the value budget, since 64 * 65536 is exactly 4194304. The
  // two strings add up to 4194305 bytes, one too many, and the error names item [1] because the
  // first still fits.
  const Case cases[] = {
      {"text over 16 MiB", std::string(SaveJson::maxJsonBytes - 1, ' ') + "[1]", "larger than 16777216 bytes"},
      {"nested 129 deep", std::string(129, '[') + std::string(129, ']'), "nested deeper than 128 levels"},
      {"not JSON", "{\"list\": ", "not JSON"},
      {"65 full lists: values past the budget", lists(listOfInt32s, 65), "more than 4194304 values in all"},
      {"17 lists of Int32: a stream over 4 MiB", lists(listOfInt32s, 17), "more than the 4194304 the game reads"},
      {"two runs of 65536 nulls: over the reader's budget for so short a stream", lists(nulls, 2),
       "the game would not read the stream: "},
      {"strings over 4 MiB", R"({"list": "System.String", "items": [")" + std::string(Files::maxSaveBytes / 2, 'x') + R"(", ")" +
                                 std::string(Files::maxSaveBytes / 2 + 1, 'x') + R"("]})",
       "[1]: more than 4194304 bytes of text in all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto got = SaveJson::SaveBytesFromText(c.text);
    ASSERT_FALSE(got) << got->size() << " bytes";
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
  }
  // Right at the bounds: written, and the game reads it back.
  for (const std::string& text : {lists(nulls, 1), lists(listOfInt32s, 15)}) {
    // 15 lists of integers need 15 * 262144 = 3932160 bytes, which leaves room for the records
    // around them. One run of nulls stays within the budget that two runs exceed.
    auto got = SaveJson::SaveBytesFromText(text);
    ASSERT_TRUE(got) << got.error;
    EXPECT_TRUE(nrbf::Read(*got));
    EXPECT_LE(got->size(), Files::maxSaveBytes);
  }
}

// ---- check ----

using SaveCheckTest = SaveFolderTest;

TEST_F(SaveCheckTest, SaysWhichFilesAreSoundAndWhy) {
  WriteEveryKind();
  Put("exp.filedat", Files::Bytes{1, 2, 3});
  Put("notes.txt", Files::Bytes{'x'});
  Put("stored_data.infovalues.damaged", Files::Bytes{'x'});
  nrbf::NetList<Mezcla> locks = *nrbf::Decode<nrbf::NetList<Mezcla>>(Bytes("optidat.mzc"));
  // Half of the 128 characters are cut off. The list itself still decodes, so the damage can be
  // found only by trying to unlock the record.
  locks.items[1].encryption.resize(64);  // one lock altered
  PutRecord("optidat.mzc", locks);

  std::map<std::string, SaveCheck::FileReport> byName;
  for (const auto& r : SaveCheck::CheckFolder(root.string())) byName[r.name] = r;  // the data folder works too
  // 16 files were written and 2 added; the damaged ones replaced existing files. The count also
  // comes before the lookups below, because asking the map for a missing name would add an entry.
  ASSERT_EQ(byName.size(), 18u);
  EXPECT_EQ(byName["exp.filedat"].verdict, SaveCheck::Verdict::Damaged);
  EXPECT_EQ(byName["optidat.mzc"].verdict, SaveCheck::Verdict::Damaged);
  EXPECT_NE(byName["optidat.mzc"].detail.find("record 1 does not unlock"), std::string::npos);
  EXPECT_EQ(byName["notes.txt"].verdict, SaveCheck::Verdict::NotASave);
  EXPECT_EQ(byName["stored_data.infovalues.damaged"].verdict, SaveCheck::Verdict::NotASave);
  EXPECT_EQ(byName["stored_data.infovalues"].detail, "list of 3 Storing_File");
  EXPECT_EQ(byName["IntValue_flag.filedat"].detail, "one BoolFile");
  EXPECT_EQ(byName["IntValue_list.filedat"].detail, "list of 0 BoolFile");
  EXPECT_EQ(byName["SFile7.filedat"].detail, "one TheUnlockedValue");
  int sound = 0;
  for (const auto& [name, r] : byName) sound += r.verdict == SaveCheck::Verdict::Sound;
  // Of the 18 files, 2 are damaged and 2 are no saves, which leaves 14.
  EXPECT_EQ(sound, 14);
  // Checking touches nothing.
  EXPECT_EQ(Bytes("exp.filedat"), (Files::Bytes{1, 2, 3}));
  EXPECT_FALSE(Has("exp.filedat.damaged"));
}

// What stands at a save's name but is no readable save (a folder, a FIFO, a file larger than any
// save, even one whose stream would read) is damaged to the check and to the game's load alike; the
// load keeps it aside, and neither waits on the FIFO.
TEST_F(SaveCheckTest, TheCheckAndTheLoadAgreeOnWhatIsNoSave) {
  SerializeOptions::S(someoptionsdata{});
  Files::Bytes padded = Bytes("optidat.filedat");
  // One byte over the limit, 4194305, with a sound stream at the front. The size alone has to
  // condemn it.
  padded.resize(inward::Files::maxSaveBytes + 1);  // the reader ignores bytes after the stream's end
  Put("optidat.filedat", padded);
  std::filesystem::create_directories(Save("exp.filedat"));
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a check or
  // load that opened it plainly would hang.
  ASSERT_EQ(::mkfifo(Save("nlck.filedat").c_str(), 0644), 0);
  Put("SomeInfo.filedat.damaged.3", Files::Bytes{'x'});
  std::filesystem::create_directories(Save("old-saves"));  // a folder of no save's name is none of ours

  std::map<std::string, SaveCheck::FileReport> byName;
  // The whole report is collected before the first load, since a load moves the damaged file to
  // another name.
  for (const auto& r : SaveCheck::CheckFolder(Save(""))) byName[r.name] = r;
  struct Case {
    const char* name;
    const char* detail;
    std::function<bool()> loadGivesNoRecord;
  };
  const Case cases[] = {
      {"optidat.filedat", "4194305 bytes, more than the 4194304 allowed", [] { return !SerializeOptions::L(); }},
      {"exp.filedat", "a folder, not a file", [] { return !SerializeExp::L(); }},
      {"nlck.filedat", "not a regular file", [] { return !SerializeUnlockedThings::L(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(byName[c.name].verdict, SaveCheck::Verdict::Damaged);
    EXPECT_EQ(byName[c.name].detail, c.detail);
    LogCapture log;
    EXPECT_TRUE(c.loadGivesNoRecord());
    // The reason in the log must be word for word the one from the check, which shows that both
    // judge the file alike.
    EXPECT_TRUE(log.Contains("THE FILE (" + Save(c.name) + ") IS DAMAGED (" + c.detail + "); KEPT AS (" + Save(c.name) + ".damaged)"));
    EXPECT_FALSE(Has(c.name));
  }
  EXPECT_EQ(byName["SomeInfo.filedat.damaged.3"].detail, "a damaged file kept aside");
  // Asked with count because the square brackets would add the missing name and spoil the size
  // below. That size is the three damaged names and the copy kept aside.
  EXPECT_EQ(byName.count("old-saves"), 0u);
  EXPECT_EQ(byName.size(), 4u);
}

TEST(SaveCheckLockTest, ALockHoldingNoIntegerIsSoundAndSaidSo) {
  nrbf::NetList<Mezcla> locks;
  // The locks have different pass phrases, so the check has to use the one stored in each record.
  locks.Add(*Mzc::GenerateLock("7", "first"));
  locks.Add(*Mzc::GenerateLock("seven", "second"));
  // Takes a name and bytes, so no folder is involved; the name decides which kind of content is
  // expected.
  SaveCheck::FileReport r = SaveCheck::CheckFile("optidat.mzc", nrbf::Encode(locks, SaveFolder::LibraryName()));
  EXPECT_EQ(r.verdict, SaveCheck::Verdict::Sound);
  // A lock that opens but holds text such as "seven" is not damage. It is counted apart because
  // the number read from it would be 0.
  EXPECT_EQ(r.detail, "list of 2 Mezcla (1 holding no 32-bit integer; kept, read as 0)");
}

// ---- the program ----

struct ToolRun {
  // Stays at -1 when the program could not be started, and is set to -1 again when it did not end
  // by a normal exit.
  int exitCode = -1;
  std::string out;
};

// `arguments` may carry redirections of its own; `out` collects stdout, or stderr when asked.
enum class Capture { Stdout, Stderr };
ToolRun RunTool(const std::string& arguments, Capture capture = Capture::Stdout) {
  ToolRun run;
  // The program's path is quoted here but the arguments are not, so callers quote their own paths.
  // The order of the redirections matters: stderr is first sent to the pipe and then stdout is
  // dropped. Turned round, both would be dropped.
  const std::string command = std::string("'") + INWARD_SAVE_TOOL + "' " + arguments +
                              (capture == Capture::Stderr ? " 2>&1 >/dev/null" : " 2>/dev/null");
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // Comes after reading to the end, so that a program with much output is not stuck on a full
  // pipe. It waits for the program and gives the status to unpack.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class InwardSaveTest : public SaveFolderTest {
protected:
  void SetUp() override {
    // The skip leaves SetUp at once, and the test body does not run.
    if (std::string(INWARD_SAVE_TOOL).empty()) GTEST_SKIP() << "inward-save is not built";
    SaveFolderTest::SetUp();
  }
  // Keeps blanks and most special characters from the shell, but a path with a single quote in it
  // would end the quoting early.
  std::string Quoted(const std::string& path) const { return "'" + path + "'"; }
};

TEST_F(InwardSaveTest, DumpThenWriteGivesTheSameFile) {
  WriteEveryKind();
  for (const std::string& name : Files()) {
    SCOPED_TRACE(name);
    // The JSON and the copy go into the data folder above the saves, so they do not mix with the
    // files being dumped.
    const std::string json = (root / (name + ".json")).string();
    const std::string copy = (root / (name + ".copy")).string();
    ToolRun dump = RunTool("dump " + Quoted(Save(name)) + " > " + Quoted(json));
    ASSERT_EQ(dump.exitCode, 0);
    // Stderr is captured so that a failed write shows the program's own message in the test
    // output.
    ToolRun write = RunTool("write " + Quoted(json) + " " + Quoted(copy), Capture::Stderr);
    ASSERT_EQ(write.exitCode, 0) << write.out;
    // A missing copy becomes an empty byte list and fails the comparison, so nothing is read from
    // an empty optional.
    EXPECT_EQ(Files::ReadAll(copy).value_or(Files::Bytes{}), Bytes(name));
  }
}

// A length the JSON only claims ends in a message and exit 1, and no file, whether the JSON
// comes from a file or stdin.
TEST_F(InwardSaveTest, WriteRefusesWhatNoSaveHolds) {
  const std::string json = (root / "huge.json").string();
  const std::string out = (root / "out.save").string();
  ASSERT_TRUE(Files::WriteAtomic(json, std::string_view(R"({"list": "BoolFile", "capacity": 2000000000, "items": []})")));
  for (const std::string& arguments : {"write " + Quoted(json) + " " + Quoted(out), "write - " + Quoted(out) + " < " + Quoted(json)}) {
    SCOPED_TRACE(arguments);
    ToolRun run = RunTool(arguments, Capture::Stderr);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"capacity\" 2000000000 is more than the 65536 a list of the game reaches"), std::string::npos) << run.out;
    // Checked after both ways of input: the refusal has to come before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Blanks one byte over the limit, so the size is the reason for refusal. A named file is
  // reported with its actual 16777217 bytes, while input from stdin is reported as larger than the
  // limit.
  ASSERT_TRUE(Files::WriteAtomic(json, std::string(SaveJson::maxJsonBytes + 1, ' ')));
  ToolRun run = RunTool("write - " + Quoted(out) + " < " + Quoted(json), Capture::Stderr);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("larger than 16777216 bytes"), std::string::npos) << run.out;
  run = RunTool("write " + Quoted(json) + " " + Quoted(out), Capture::Stderr);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("16777217 bytes, more than the 16777216 allowed"), std::string::npos) << run.out;
}

TEST_F(InwardSaveTest, CheckLockAndUnlockAndTheirFailures) {
  WriteEveryKind();
  ToolRun check = RunTool("check " + Quoted(root.string()));
  EXPECT_EQ(check.exitCode, 0) << check.out;
  EXPECT_NE(check.out.find("optidat.mzc: sound (list of 2 Mezcla)"), std::string::npos) << check.out;
  // One zero byte makes the file damaged and turns the exit code from 0 to 1. The file is left
  // like this on purpose, since a dump case below needs it.
  Put("nlck.filedat", Files::Bytes{0});
  check = RunTool("check " + Quoted(Save("")));
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.out.find("nlck.filedat: DAMAGED ("), std::string::npos) << check.out;

  ToolRun lock = RunTool("lock Qvy8GZwNHmKc_HvVtmcYS -42");
  // Asserted, because the text printed here is cut and passed on to the unlock runs. The value
  // also shows that "-42" is taken as a number and not as an option.
  ASSERT_EQ(lock.exitCode, 0);
  ASSERT_EQ(lock.out.size(), 129u);  // 128 characters and the line end
  EXPECT_EQ(StringCipher::Decrypt(lock.out.substr(0, 128), "Qvy8GZwNHmKc_HvVtmcYS").value_or("?"), "-42");
  ToolRun unlock = RunTool("unlock Qvy8GZwNHmKc_HvVtmcYS " + lock.out.substr(0, 128));
  EXPECT_EQ(unlock.exitCode, 0);
  EXPECT_EQ(unlock.out, "-42\n");

  // Exit code 2 goes with a command line that makes no sense, 1 with a proper command whose work
  // failed.
  struct Case {
    std::string arguments;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"", 2, "usage:"},
      {"frobnicate", 2, "unknown command frobnicate"},
      {"dump", 2, "dump takes FILE"},
      {"write only-one", 2, "write takes JSON OUT"},
      {"unlock wrong-pass " + lock.out.substr(0, 128), 1, "does not unlock"},
      {"dump " + Quoted(Save("nlck.filedat")), 1, "nlck.filedat: at byte"},
      {"dump " + Quoted(Save("no-such-file")), 1, "cannot read"},
      {"check " + Quoted(Save("no-such-folder")), 1, "is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    ToolRun run = RunTool(c.arguments, Capture::Stderr);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  const std::string bad = (root / "bad.json").string();
  Files::WriteAtomic(bad, std::string_view(R"({"class": "Nope"})"));
  ToolRun write = RunTool("write " + Quoted(bad) + " " + Quoted((root / "out").string()), Capture::Stderr);
  EXPECT_EQ(write.exitCode, 1);
  EXPECT_NE(write.out.find("unknown class Nope"), std::string::npos);
  // The picture is refused before the output is opened, so no empty or partial file is left.
  EXPECT_FALSE(std::filesystem::exists(root / "out"));
}

}  // namespace
}  // namespace inward
