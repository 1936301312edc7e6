/*
 * Describes the save records to the codec and builds the values that the peer tests expect or
 * write. Each record struct gives its stored class name and a tuple that ties stored member names
 * to member pointers, which is what nrbf::Encode and nrbf::Decode work from, and its operator==
 * compares a decoded record with the fixture. ForEachRecordFile passes each file name with its
 * typed root to a visitor, so reading and writing tests share one list of files. The lock store
 * and the int arrays are built by functions of their own, because their tests treat them
 * differently. Nothing here is mutable shared state: each call builds its values afresh, and a
 * changed value must change in Peer.cs as well.
 */
#pragma once
// The save records as typed test records (the game's class and member names), and the known
// values of every fixture file, value for value as the .NET peer's Fixture (tests/dotnet/Peer.cs)
// builds them. Lists are built with NetList::Add so capacities and change counters match what
// List<T>.Add leaves in .NET.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/math/Math.h"
#include "codec/NrbfRecord.h"

namespace inward::peer {

using nrbf::Field;
using nrbf::NetList;

// An entry of the lock store in one of two forms: encrypted, with the text in encryption and value
// empty, or open, with the text in value and encryption empty. The pass phrase is filled in both.
struct Mezcla {
  bool isEncrypted = false;
  std::string value;
  std::string encryption;
  std::string password;
  static constexpr std::string_view nrbfClassName = "Mezcla";
  static constexpr auto NrbfFields() {
    // The strings are the names found in the files and must stay as they are. The C++ member names
    // only have to match the pointers beside them.
    return std::tuple{Field{"isEncrypted", &Mezcla::isEncrypted}, Field{"value", &Mezcla::value},
                      Field{"encryption", &Mezcla::encryption}, Field{"password", &Mezcla::password}};
  }
  bool operator==(const Mezcla&) const = default;
};

// Ordinary == is wrong in both directions here: it calls 0.f and -0.f equal although their bits
// are 00000000 and 80000000, and it calls a NaN different from itself.
inline bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
// A null array and an empty one count as different, and two nulls as equal. Sizes are compared
// before the loop, which indexes both vectors with the same i.
inline bool SameBits(const std::optional<std::vector<float>>& a, const std::optional<std::vector<float>>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->size() != b->size()) return false;
  for (std::size_t i = 0; i < a->size(); ++i) {
    if (!SameBits((*a)[i], (*b)[i])) return false;
  }
  return true;
}

// An optional that holds nothing is a .NET null, which differs from an empty string or an empty
// array. The string array needs optional twice, since both the array and each of its elements can
// be null.
struct Storing_File_Part {
  std::optional<std::string> string_value;
  float float_value = 0;
  std::int32_t int_value = 0;
  bool bool_value = false;
  std::optional<std::vector<std::optional<std::string>>> array_string_value;
  std::optional<std::vector<float>> array_float_value;
  std::optional<std::vector<std::int32_t>> array_int_value;
  std::optional<std::vector<bool>> array_bool_value;
  static constexpr std::string_view nrbfClassName = "Storing_File_Part";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"string_value", &Storing_File_Part::string_value},
                      Field{"float_value", &Storing_File_Part::float_value},
                      Field{"int_value", &Storing_File_Part::int_value},
                      Field{"bool_value", &Storing_File_Part::bool_value},
                      Field{"array_string_value", &Storing_File_Part::array_string_value},
                      Field{"array_float_value", &Storing_File_Part::array_float_value},
                      Field{"array_int_value", &Storing_File_Part::array_int_value},
                      Field{"array_bool_value", &Storing_File_Part::array_bool_value}};
  }
  // Floats compare by their bits: -0 and NaN must survive exactly.
  bool operator==(const Storing_File_Part& o) const {
    return string_value == o.string_value && SameBits(float_value, o.float_value) && int_value == o.int_value &&
           bool_value == o.bool_value && array_string_value == o.array_string_value &&
           SameBits(array_float_value, o.array_float_value) && array_int_value == o.array_int_value &&
           array_bool_value == o.array_bool_value;
  }
};

// The defaulted comparison calls the part's own operator==, so the bitwise float rule holds here
// as well.
struct Storing_File {
  std::string codename;
  Storing_File_Part part;
  static constexpr std::string_view nrbfClassName = "Storing_File";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"codename", &Storing_File::codename}, Field{"part", &Storing_File::part}};
  }
  bool operator==(const Storing_File&) const = default;
};

// Serves both as the root of a file and as a list element, so it is tested in either position.
struct BoolFile {
  bool value = false;
  static constexpr std::string_view nrbfClassName = "BoolFile";
  static constexpr auto NrbfFields() { return std::tuple{Field{"value", &BoolFile::value}}; }
  bool operator==(const BoolFile&) const = default;
};

// Plain float comparison is enough for the fixture's 12.5 and 0.75, which binary floats hold
// exactly.
struct ExpData {
  float exp = 0;
  float add = 0;
  static constexpr std::string_view nrbfClassName = "ExpData";
  static constexpr auto NrbfFields() { return std::tuple{Field{"exp", &ExpData::exp}, Field{"add", &ExpData::add}}; }
  bool operator==(const ExpData&) const = default;
};

// Filled by position in ForEachRecordFile, so swapping two members of the same type would change
// the fixture without a compile error.
struct SelectedLevelSavedData {
  std::int32_t score001 = 0, score002 = 0, score003 = 0;
  bool cleared = false, unlocked = false;
  static constexpr std::string_view nrbfClassName = "SelectedLevelSavedData";
  static constexpr auto NrbfFields() {
    using S = SelectedLevelSavedData;
    return std::tuple{Field{"score001", &S::score001}, Field{"score002", &S::score002}, Field{"score003", &S::score003},
                      Field{"cleared", &S::cleared}, Field{"unlocked", &S::unlocked}};
  }
  bool operator==(const SelectedLevelSavedData&) const = default;
};

struct ObjectAmmount {  // sic: the stored class name
  // Optional because the fixture holds an entry whose name is null.
  std::optional<std::string> name;
  std::int32_t ammount = 0;
  bool somScor = false;
  static constexpr std::string_view nrbfClassName = "ObjectAmmount";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"name", &ObjectAmmount::name}, Field{"ammount", &ObjectAmmount::ammount},
                      Field{"somScor", &ObjectAmmount::somScor}};
  }
  bool operator==(const ObjectAmmount&) const = default;
};

// The defaults are part of the expected values: the fixture changes only musicVolume and
// trailRenderer and relies on the rest, such as ballsRanB = 6, being what the peer's record holds.
struct someoptionsdata {
  std::int32_t musicMode = 2, ballsRanA = 2, ballsRanB = 6, particleQuality = 0;
  float musicVolume = 0.25f, fxVolume = 0.25f;
  std::int32_t ballsAmmount = 4;
  bool trailRenderer = true;
  std::int32_t unlockedLevels = 1;
  static constexpr std::string_view nrbfClassName = "someoptionsdata";
  static constexpr auto NrbfFields() {
    using S = someoptionsdata;
    return std::tuple{Field{"musicMode", &S::musicMode},       Field{"ballsRanA", &S::ballsRanA},
                      Field{"ballsRanB", &S::ballsRanB},       Field{"particleQuality", &S::particleQuality},
                      Field{"musicVolume", &S::musicVolume},   Field{"fxVolume", &S::fxVolume},
                      Field{"ballsAmmount", &S::ballsAmmount}, Field{"trailRenderer", &S::trailRenderer},
                      Field{"unlockedLevels", &S::unlockedLevels}};
  }
  bool operator==(const someoptionsdata&) const = default;
};

struct SomeInfo {
  // Also filled by position: {3, true, 1, 9, {}} sets ranA to 1 and ranB to 9.
  std::int32_t ballsAmmount = 0;
  bool isInfinite = false;
  std::int32_t ranA = 0, ranB = 0;
  NetList<std::int32_t> interModes;
  static constexpr std::string_view nrbfClassName = "SomeInfo";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"ballsAmmount", &SomeInfo::ballsAmmount}, Field{"isInfinite", &SomeInfo::isInfinite},
                      Field{"ranA", &SomeInfo::ranA}, Field{"ranB", &SomeInfo::ranB},
                      Field{"interModes", &SomeInfo::interModes}};
  }
  bool operator==(const SomeInfo&) const = default;
};

struct UnlockedThings {
  // A null list and a present one are stored differently. The fixture has a file for each case.
  std::optional<NetList<std::int32_t>> inter;
  std::int32_t modes = 0;
  static constexpr std::string_view nrbfClassName = "UnlockedThings";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"inter", &UnlockedThings::inter}, Field{"modes", &UnlockedThings::modes}};
  }
  bool operator==(const UnlockedThings&) const = default;
};

struct TheUnlockedValue {
  std::int32_t value = 0;
  static constexpr std::string_view nrbfClassName = "TheUnlockedValue";
  static constexpr auto NrbfFields() { return std::tuple{Field{"value", &TheUnlockedValue::value}}; }
  bool operator==(const TheUnlockedValue&) const = default;
};

// Wraps a list in a class of its own, so a list of these is a list of objects that each own
// another list.
struct SerializableIntList {
  NetList<std::int32_t> values;
  static constexpr std::string_view nrbfClassName = "SerializableIntList";
  static constexpr auto NrbfFields() { return std::tuple{Field{"values", &SerializableIntList::values}}; }
  bool operator==(const SerializableIntList&) const = default;
};

// With SerializableIntList this gives the deepest nesting in the fixture: a record, its list, the
// row objects in it and their int lists.
struct SerializableIntListDouble {
  std::optional<std::string> name;
  NetList<SerializableIntList> values;
  static constexpr std::string_view nrbfClassName = "SerializableIntListDouble";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"name", &SerializableIntListDouble::name}, Field{"values", &SerializableIntListDouble::values}};
  }
  bool operator==(const SerializableIntListDouble&) const = default;
};

// Defaults are all zero or false, so a template in the fixture sets only what differs. A template
// that is null as a whole is expressed by the optional around the block, not in here.
struct BricksBlock {
  std::int32_t powerUpValue = 0;
  bool isFull = false, isGravity = false, isAddBalls = false, fire = false, blast = false, damageBalls = false,
       fasterBalls = false, rebootHealth = false, rebootTime = false, bulletBall = false, goThroughBall = false,
       dangerFinish = false;
  std::int32_t health = 0;
  // A struct nested by value, whose own comparison takes part in the defaulted operator== below.
  Vector2 normalGravity;
  float gravityStrenght = 0;  // sic
  std::int32_t ammountAddBalls = 0;
  float fasterBallSpeed = 0, fireStrenght = 0, blastStrenght = 0;
  std::int32_t damageStrenght = 0;
  static constexpr std::string_view nrbfClassName = "BricksBlock";
  static constexpr auto NrbfFields() {
    using B = BricksBlock;
    return std::tuple{Field{"powerUpValue", &B::powerUpValue},     Field{"isFull", &B::isFull},
                      Field{"isGravity", &B::isGravity},           Field{"isAddBalls", &B::isAddBalls},
                      Field{"fire", &B::fire},                     Field{"blast", &B::blast},
                      Field{"damageBalls", &B::damageBalls},       Field{"fasterBalls", &B::fasterBalls},
                      Field{"rebootHealth", &B::rebootHealth},     Field{"rebootTime", &B::rebootTime},
                      Field{"bulletBall", &B::bulletBall},         Field{"goThroughBall", &B::goThroughBall},
                      Field{"dangerFinish", &B::dangerFinish},     Field{"health", &B::health},
                      Field{"normalGravity", &B::normalGravity},   Field{"gravityStrenght", &B::gravityStrenght},
                      Field{"ammountAddBalls", &B::ammountAddBalls}, Field{"fasterBallSpeed", &B::fasterBallSpeed},
                      Field{"fireStrenght", &B::fireStrenght},     Field{"blastStrenght", &B::blastStrenght},
                      Field{"damageStrenght", &B::damageStrenght}};
  }
  bool operator==(const BricksBlock&) const = default;
};

// ---- the fixture ----------------------------------------------------------------------------

struct LockEntry {
  // The pass phrase comes first here, whereas the encrypt callback of LockStore takes the plain
  // text first. Both are const char*, so the compiler would not notice a swap.
  const char* pass;
  const char* plain;
};
// The plain texts include both ends of the 32-bit range. The last pass phrase is not ASCII, and
// its literal is split before "code" because the c would otherwise be read as another digit of the
// \xAF escape. Another entry here also changes the list version that DotnetPeerTest expects.
inline constexpr LockEntry kLocks[] = {
    {"m1HighScoreSt_A1b2C3d4", "12345"},
    {"totalMoves-Time-0123abcd", "-7"},
    {"CURRENT-PLUS-BALLS-X", "-2147483648"},
    {"coins29coins29coins29coins29c", "0"},
    {"p\xC3\xA4ssw\xC3\xB6rd \xC3\xBCn\xC3\xAF" "code \xE2\x98\x83", "2147483647"},
};
inline constexpr const char* kUnlockedPass = "unlocked-pass";
inline constexpr const char* kUnlockedValue = "5";

// The lock store with texts from `encrypt(plain, pass)`.
template <class EncryptFn>
NetList<Mezcla> LockStore(EncryptFn encrypt) {
  // Five locked entries and one open one make six Adds, which is where capacity 8 and version 6 in
  // the test come from.
  NetList<Mezcla> list;
  for (const auto& l : kLocks) list.Add({true, "", encrypt(l.plain, l.pass), l.pass});
  // Must stay last: the test indexes the locked entries from the front and takes this one with
  // back().
  list.Add({false, kUnlockedValue, "", kUnlockedPass});
  return list;
}

// The part keeps its defaults: zero numbers, false, and null for the string and the arrays.
inline Storing_File Named(std::string key) { return {std::move(key), {}}; }

// At 20000 bytes the length no longer fits two 7-bit groups, which end at 16383, so the stored
// length prefix takes three bytes.
inline std::string Huge() {
  std::string s;
  for (int i = 0; i < 20000; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// Each entry starts from a fresh Named(), so no value of the previous one carries over into f. The
// order of the Adds is the order in the file.
inline NetList<Storing_File> NamedValues() {
  NetList<Storing_File> list;
  Storing_File f;
  f = Named("strmv"), f.part.int_value = 10, list.Add(f);
  f = Named("wrldTknA"), f.part.bool_value = true, list.Add(f);
  // An entry with nothing but a name, so its whole part is stored with default values.
  list.Add(Named("wrldTknZ"));
  f = Named("ReachBlocksTime"), f.part.int_value = 7, list.Add(f);
  f = Named("colors_storing");
  f.part.array_bool_value = std::vector<bool>{true, false, false, true, false, false, false, false, false, false, false, true};
  list.Add(f);
  f = Named("theVolume"), f.part.int_value = -3, list.Add(f);
  // Mixes characters of two and three UTF-8 bytes, so the byte length differs from the number of
  // characters. The literal is split before "e" because e is a hex digit and would join the \x9F
  // escape.
  f = Named("text"), f.part.string_value = "Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C \xE2\x80\x94 \xE2\x98\x83",
  f.part.float_value = 0.1f, list.Add(f);
  // 200 letters and a two-byte character make 202 bytes, beyond the 127 that a one-byte length
  // prefix can hold.
  f = Named("long"), f.part.string_value = std::string(200, 'x') + "\xC3\xA9", list.Add(f);
  f = Named("huge"), f.part.string_value = Huge(), list.Add(f);
  f = Named("floats");
  // Values that a conversion through text or a plain == could lose: negative zero, the smallest
  // denormal, infinity and a NaN. The NaN is given by its bits because numeric_limits' quiet NaN
  // usually has the sign bit clear and would fail SameBits.
  f.part.array_float_value = std::vector<float>{0.f, -0.f, std::numeric_limits<float>::denorm_min(),
                                                std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                                                std::bit_cast<float>(0xFFC00000u) /* .NET's float.NaN */, 1.5f};
  list.Add(f);
  f = Named("ints"), f.part.int_value = std::numeric_limits<std::int32_t>::min();
  f.part.array_int_value = std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                                     std::numeric_limits<std::int32_t>::max()};
  list.Add(f);
  f = Named("strings");
  // Null appears alone and twice in a row, next to an empty string that must not turn into null.
  // "a" occurs twice, and "strmv" is also the codename of the first entry, so the same text recurs
  // within one stream.
  f.part.array_string_value = std::vector<std::optional<std::string>>{"a", std::nullopt, "a", "", std::nullopt, std::nullopt, "strmv"};
  list.Add(f);
  f = Named("sparse");
  // Of the 300 elements only the first and last are set. The 298 nulls between them exceed the 255
  // that the format's short null-run record can count.
  f.part.array_string_value = std::vector<std::optional<std::string>>(300);
  (*f.part.array_string_value)[0] = "first";
  (*f.part.array_string_value)[299] = "last";
  list.Add(f);
  f = Named("empties");
  // emplace() makes arrays that are present with no elements, where the other entries leave unused
  // arrays null.
  f.part.array_string_value.emplace();
  f.part.array_float_value.emplace();
  f.part.array_int_value.emplace();
  f.part.array_bool_value.emplace();
  list.Add(f);
  return list;
}

inline std::vector<std::int32_t> Ints(int n) {
  std::vector<std::int32_t> a(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(static_cast<std::uint32_t>(i) * 7919u - static_cast<std::uint32_t>(n));
  // Computed unsigned, so the subtraction wraps instead of overflowing, and small i give negative
  // numbers: n = 1 yields -1. With n = 57, element 1 is 7919 - 57 = 7862.
  return a;
}
// A stream of n ints takes 28 + 4n bytes: 17 of header, 10 of array record and 1 end mark. So 57
// ints fill 256 bytes exactly, 58 need 260, and 1017 come to exactly 4096, which tests the
// buffer's growth at its edges.
inline constexpr int kIntSizes[] = {0, 1, 57, 58, 1000, 1017, 5000};

// Calls visit(fileName, root) for every fixture file but the lock store and the int arrays.
template <class Visit>
void ForEachRecordFile(Visit&& visit) {
  // Roots have different types, so the visitor must be a generic callable. It gets temporaries as
  // well as locals and should not keep references to them.
  visit("stored_data.infovalues", NamedValues());
  NetList<std::string> first;
  first.Add("Tut");
  visit("FirstInfo.save", first);
  NetList<BoolFile> bools;
  for (bool b : {true, false, true}) bools.Add({b});
  visit("boolLevels.sav", bools);
  visit("IntValue_flag.filedat", BoolFile{true});
  // A list that never saw an Add, in contrast to the filled list of the same type above.
  visit("IntValue_list.filedat", NetList<BoolFile>{});
  visit("exp.filedat", ExpData{12.5f, 0.75f});
  NetList<SelectedLevelSavedData> levels;
  // Twenty Adds grow a .NET list to capacity 32, leaving twelve unused slots. Even rows are
  // cleared and the first five unlocked: row 4 is {400, 40, 4, true, true}, row 19 is {1900, 190,
  // 19, false, false}.
  for (int i = 0; i < 20; ++i) levels.Add({i * 100, i * 10, i, i % 2 == 0, i < 5});
  visit("LevFile_01.filedat", levels);
  NetList<SelectedLevelSavedData> one;
  // A single row with every member at zero or false.
  one.Add({});
  visit("LevFile_060.filedat", one);
  NetList<ObjectAmmount> amounts;
  amounts.Add({"coins", 250, true});
  amounts.Add({"gems", -1, false});
  amounts.Add({std::nullopt, 0, false});
  visit("SFile3.filedat", amounts);
  visit("SFile7.filedat", TheUnlockedValue{42});
  someoptionsdata options;
  options.musicVolume = 0.5f;
  options.trailRenderer = false;
  visit("optidat.filedat", options);
  SomeInfo info{3, true, 1, 9, {}};
  // Added as 1, then 0, so a reader that sorted the modes would be caught.
  info.interModes.Add(1);
  info.interModes.Add(0);
  visit("SomeInfo.filedat", info);
  visit("nlck.filedat", UnlockedThings{std::nullopt, 3});
  UnlockedThings withList{NetList<std::int32_t>{}, 1};
  // Five Adds push the list past its first capacity of 4 to 8, and the version ends at 5.
  for (int i = 5; i <= 9; ++i) withList.inter->Add(i);
  visit("nlck_list.filedat", withList);
  // The root here is an array, not a list. Element 2 is never emplaced and stays null between two
  // filled ones, and each of the others must be emplaced before its members are set.
  std::vector<std::optional<BricksBlock>> templates(4);
  templates[0].emplace();
  templates[0]->powerUpValue = -2;
  templates[0]->dangerFinish = true;
  templates[1].emplace();
  templates[1]->powerUpValue = 1;
  templates[1]->isFull = templates[1]->isGravity = true;
  templates[1]->health = 12;
  templates[1]->normalGravity = {0.5f, -1.f};
  templates[1]->gravityStrenght = 2.5f;
  templates[3].emplace();
  templates[3]->powerUpValue = 2;
  templates[3]->isFull = templates[3]->blast = true;
  templates[3]->health = 3;
  templates[3]->blastStrenght = 1.25f;
  templates[3]->damageStrenght = 4;
  visit("templates.bin", templates);
  SerializableIntListDouble grid{"grid", {}};
  SerializableIntList row;
  for (int v : {1, 2, 3}) row.values.Add(v);
  // Adds the filled row first, then two rows whose lists are empty. The rows are objects of their
  // own, not nulls.
  grid.values.Add(row);
  grid.values.Add({});
  grid.values.Add({});
  visit("serializable_ints.bin", grid);
}

}  // namespace inward::peer
