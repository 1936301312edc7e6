// Encode's shortcut (records straight to bytes) against the generic path (records -> value graph
// -> writer): every record type the game saves, the .NET peer's fixture files and edge values
// that exercise the writer's id counter, its one-entry cache, string sharing, shared empty
// backing arrays, capacity fill, value types inline and layouts reused, must give the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dotnet/PeerFixture.h"
#include "codec/Nrbf.h"
#include "state/BoolFile.h"
#include "state/ExpData.h"
#include "state/Mezcla.h"
#include "state/ObjectAmmount.h"
#include "state/SelectedLevelSavedData.h"
#include "state/SerializableIntList.h"
#include "state/SerializableIntListDouble.h"
#include "state/SomeInfo.h"
#include "state/Storing_File.h"
#include "state/TheUnlockedValue.h"
#include "state/UnlockedThings.h"
#include "state/_IntVector2File.h"
#include "state/someoptionsdata.h"

namespace inward::nrbf {
namespace {

// Each test builds records and hands them to ExpectSameBytes, which encodes the same object by
// both paths and takes the generic result as the reference. The inputs go from fixture files
// through the game's records to the Inner and Outer shapes and, last, random stores. Several tests
// grow one object in steps and compare after each, so a later check depends on the state the
// earlier lines left. No test here decodes what was written.
constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The sizes must match before the loop, which indexes both vectors by the generic length. Going
// byte by byte gives the offset of the first difference, which is more use than two unequal
// vectors. A failed ASSERT leaves this function alone, so the calling test goes on to its next
// shape.
template <class T>
void ExpectSameBytes(const T& root, std::string_view library = kLibrary) {
  const std::vector<std::uint8_t> generic = EncodeGeneric(root, library);
  const std::vector<std::uint8_t> direct = Encode(root, library);
  // Two empty results would compare equal and pass without testing anything.
  ASSERT_FALSE(generic.empty());
  ASSERT_EQ(direct.size(), generic.size());
  for (std::size_t i = 0; i < generic.size(); ++i) {
    ASSERT_EQ(direct[i], generic[i]) << "first difference at byte " << i;
  }
}

// Edge shapes the game's records do not have but the typed layer allows.
struct Inner {
  std::optional<std::string> label;
  Vector2 at;
  static constexpr std::string_view nrbfClassName = "Inner";
  // Pairs each written name with its member. Both are typed by hand, so a new or renamed member
  // needs its entry changed here too.
  static constexpr auto NrbfFields() { return std::tuple{Field{"label", &Inner::label}, Field{"at", &Inner::at}}; }
  bool operator==(const Inner&) const = default;
};
struct Outer {
  std::string name;
  Inner inner;
  std::optional<Inner> maybe;
  std::vector<std::int32_t> ints;
  std::vector<std::vector<std::int32_t>> jagged;
  std::vector<std::optional<Inner>> inners;
  std::vector<std::vector<Inner>> innerRows;
  std::vector<std::string> texts;
  NetList<Vector2> points;
  NetList<std::string> names;
  NetList<std::optional<std::string>> maybeNames;  // same .NET shape as `names`
  NetList<NetList<std::int32_t>> nested;
  // This list and emptyB stay empty in all the tests here. They have the same type and an int
  // between them, so the second empty list is met after another member has been written.
  NetList<std::int32_t> emptyA;
  std::int32_t between = 0;
  NetList<std::int32_t> emptyB;
  std::vector<NetList<Inner>> lists;
  std::int64_t big = 0;
  std::uint8_t small = 0;
  double precise = 0;
  static constexpr std::string_view nrbfClassName = "Outer";
  static constexpr auto NrbfFields() {
    using O = Outer;
    return std::tuple{Field{"name", &O::name},       Field{"inner", &O::inner},        Field{"maybe", &O::maybe},
                      Field{"ints", &O::ints},       Field{"jagged", &O::jagged},      Field{"inners", &O::inners},
                      Field{"innerRows", &O::innerRows}, Field{"texts", &O::texts},    Field{"points", &O::points},
                      Field{"names", &O::names},     Field{"maybeNames", &O::maybeNames}, Field{"nested", &O::nested},
                      Field{"emptyA", &O::emptyA},   Field{"between", &O::between},    Field{"emptyB", &O::emptyB},
                      Field{"lists", &O::lists},     Field{"big", &O::big},            Field{"small", &O::small},
                      Field{"precise", &O::precise}};
  }
  bool operator==(const Outer&) const = default;
};

TEST(NrbfDirectWriterTest, PeerFixtureFilesGiveTheGenericBytes) {
  peer::ForEachRecordFile([](const char* name, const auto& root) {
    SCOPED_TRACE(name);
    ExpectSameBytes(root);
  });
  SCOPED_TRACE("lock store");
  // LockStore leaves it to the caller to combine plain and pass; joining them gives text that is
  // the same on each run.
  ExpectSameBytes(peer::LockStore([](const char* plain, const char* pass) { return std::string(plain) + pass; }));
  for (int n : peer::kIntSizes) {
    SCOPED_TRACE(n);
    ExpectSameBytes(peer::Ints(n));
  }
}

TEST(NrbfDirectWriterTest, GameRecordsGiveTheGenericBytes) {
  NetList<Storing_File> named;
  for (int i = 0; i < 9; ++i) {
    Storing_File f;
    // Entries 0, 4 and 8 are named "same" and the others get their own key, so a string comes back
    // after different ones were written in between. Entry 4 also holds it twice in its array.
    f.codename = i % 4 == 0 ? "same" : "key" + std::to_string(i);
    if (i % 3 == 0) f.part.string_value = f.codename;  // the key's own text again, right after it
    if (i == 4) f.part.array_string_value = std::vector<std::optional<std::string>>{"same", std::nullopt, "same", "x"};
    if (i == 5) f.part.array_int_value = std::vector<std::int32_t>{1, -2, 3};
    if (i == 6) f.part.array_float_value = std::vector<float>{0.5f, -0.f};
    // std::vector<bool> packs its bits, so its elements cannot be copied out as a block of bytes;
    // 12 of them also run past the first eight.
    if (i == 7) f.part.array_bool_value = std::vector<bool>(12, true);
    f.part.float_value = static_cast<float>(i) / 3;
    named.Add(f);
  }
  ExpectSameBytes(named);
  named.capacity = 40;  // unused capacity: a long null run after the items
  ExpectSameBytes(named);
  // With 9 items, capacity 40 leaves 31 nulls, which fit the null-run record with a one-byte
  // count. Capacity 300 leaves 291, more than 255, so the run needs the record with a four-byte
  // count.
  named.capacity = 300;
  ExpectSameBytes(named);

  NetList<Mezcla> locks;
  locks.Add({true, "", "cipher", "pass"});
  locks.Add({false, "5", "", "pass"});
  locks.Add({false, "", "", ""});
  ExpectSameBytes(locks);
  ExpectSameBytes(NetList<Mezcla>{});
  // Nulls read from .NET's files, kept by Nullable members and list entries.
  locks.Add({true, Nullable<std::string>::Null(), Nullable<std::string>::Null(), "pass"});
  ExpectSameBytes(locks);
  NetList<Storing_File> nulls;
  Storing_File noPart;
  noPart.codename = Nullable<std::string>::Null();
  noPart.part = Nullable<Storing_File_Part>::Null();
  nulls.Add(noPart);
  // The same record again, so the second one meets a class layout already written, with both of
  // its members null.
  nulls.Add(noPart);
  ExpectSameBytes(nulls);
  NetList<Nullable<std::string>> names;
  names.Add(Nullable<std::string>::Null());
  names.Add("Tut");
  names.Add(Nullable<std::string>::Null());
  ExpectSameBytes(names);

  NetList<BoolFile> bools;
  bools.Add({true});
  ExpectSameBytes(bools);
  ExpectSameBytes(ExpData{1.5f, -2.f});
  NetList<SelectedLevelSavedData> levels;
  levels.Add({1, 2, 3, true, false});
  ExpectSameBytes(levels);
  NetList<ObjectAmmount> amounts;
  amounts.Add({"coins", 1, true});
  // The null name stands between two equal ones, so the third entry repeats a string across a
  // null.
  amounts.Add({std::nullopt, 2, false});
  amounts.Add({"coins", 3, false});
  ExpectSameBytes(amounts);
  ExpectSameBytes(TheUnlockedValue{7});
  ExpectSameBytes(someoptionsdata{});
  SomeInfo info;
  ExpectSameBytes(info);
  // The list is compared in three states: as constructed, null, and after an Add that follows the
  // null.
  info.interModes = Nullable<NetList<std::int32_t>>::Null();
  ExpectSameBytes(info);
  info.interModes.Add(3);
  ExpectSameBytes(info);
  ExpectSameBytes(UnlockedThings{});
  ExpectSameBytes(UnlockedThings{NetList<std::int32_t>{}, 2});
  SerializableIntListDouble grid;
  ExpectSameBytes(grid);
  grid.name = "grid";
  // The rows are empty, empty, filled, empty, so an empty list is written both before and after
  // one with a backing array of its own.
  grid.values.Add({});
  grid.values.Add({});
  SerializableIntList row;
  row.values.Add(4);
  grid.values.Add(row);
  grid.values.Add({});
  ExpectSameBytes(grid);
  NetList<_IntVector2File> cells;
  cells.Add({1, 2});
  cells.capacity = 6;
  ExpectSameBytes(cells);
  ExpectSameBytes(std::vector<_IntVector2File>{{1, 2}, {3, 4}});
}

TEST(NrbfDirectWriterTest, EdgeShapesGiveTheGenericBytes) {
  Outer empty;
  ExpectSameBytes(empty);

  Outer o;
  o.name = "n";
  o.inner = {"n", {1.f, 2.f}};
  // A present Inner whose label is null, which differs from the absent maybe in the empty Outer
  // above.
  o.maybe = Inner{std::nullopt, {}};
  o.ints = {1, 2, 3};
  o.jagged = {{}, {5}, {6, 7}};
  // One null alone, then two in a row, which can be packed as a run. The label "a" repeats on the
  // far side of that run.
  o.inners = {std::nullopt, Inner{"a", {}}, std::nullopt, std::nullopt, Inner{"a", {3.f, 4.f}}};
  o.innerRows = {{}, {Inner{"b", {}}}};
  // The empty string comes three times, and "n" was already used by name and by the inner label.
  o.texts = {"", "", "n", "x", ""};
  o.points.Add({1.f, 1.f});
  o.points.capacity = 5;  // default Vector2 slots, written inline
  o.names.Add("x");
  o.names.Add("n");
  o.nested.Add({});
  o.nested.Add({});
  NetList<std::int32_t> some;
  some.Add(1);
  o.nested.Add(some);
  o.between = 9;
  o.lists = {NetList<Inner>{}, NetList<Inner>{}};
  o.lists[1].Add(Inner{"c", {}});
  // -5,000,000,000 does not fit in 32 bits and 200 does not fit in a signed byte, so a path that
  // narrows either value shows up.
  o.big = -5'000'000'000;
  o.small = 200;
  o.precise = -0.125;
  ExpectSameBytes(o);
  // The second o comes after an Outer with nothing set, so its classes and strings have all been
  // met before. The list below repeats the sequence with a backing array.
  ExpectSameBytes(std::vector<Outer>{o, empty, o});
  NetList<Outer> outers;
  outers.Add(o);
  outers.Add(empty);
  outers.Add(o);
  ExpectSameBytes(outers);
  ExpectSameBytes(std::vector<std::optional<std::string>>{"a", std::nullopt, "a"});
  ExpectSameBytes(std::vector<std::vector<Inner>>{{}, {Inner{}}});
  ExpectSameBytes(NetList<std::string>{});
  ExpectSameBytes(o, "Other, Version=1.0.0.0");
}

TEST(NrbfDirectWriterTest, RandomNamedValueStoresGiveTheGenericBytes) {
  // The standard fixes the output of mt19937 for a given seed, and plain % is used because the
  // library's distributions may differ between platforms. The same 200 stores are thus built
  // everywhere.
  std::mt19937 random(1234);
  // Six texts for up to 11 items make repeats frequent. The last one has 3 characters in 5 bytes,
  // so a length counted in characters would be wrong.
  const char* texts[] = {"", "a", "b", "strmv", "colors_storing", "\xC3\xA9t\xC3\xA9"};
  auto text = [&] { return std::string(texts[random() % std::size(texts)]); };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    NetList<Storing_File> list;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      Storing_File f;
      f.codename = text();
      if (random() % 2) f.part.string_value = text();
      f.part.int_value = static_cast<std::int32_t>(random());
      f.part.bool_value = random() % 2;
      if (random() % 3 == 0) {
        // emplace makes the array present even when the loop below adds nothing, so an empty array
        // is tested as well as an absent one.
        f.part.array_string_value.emplace();
        for (int k = static_cast<int>(random() % 6); k > 0; --k) {
          f.part.array_string_value->push_back(random() % 3 ? std::optional<std::string>(text()) : std::nullopt);
        }
      }
      if (random() % 4 == 0) f.part.array_int_value = std::vector<std::int32_t>(random() % 4, 7);
      list.Add(f);
    }
    // The capacity is raised by 0 to 4 and not lowered, so the items still fit in it.
    if (random() % 2) list.capacity += static_cast<std::int32_t>(random() % 5);
    ExpectSameBytes(list);
  }
}

}  // namespace
}  // namespace inward::nrbf
