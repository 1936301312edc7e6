// Typed records: the mapping of C++ structs to the value model, the list semantics of NetList,
// decode errors with their paths, and the toolkit's int-array conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dotnet/PeerFixture.h"
#include "codec/Nrbf.h"
#include "codec/NrbfJson.h"

namespace inward::nrbf {
namespace {

using peer::BricksBlock;
using peer::Mezcla;
using peer::SomeInfo;
using peer::Storing_File;

// Every record test hands this same name to the encoder. It ends up in the class types of the
// value model, which is why the element type check further down compares against it.
constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Goes value to bytes, back to a value, and to bytes again. Comparing the second encoding with the
// first also catches differences in the decoded value that operator== might not look at.
TEST(NrbfRecordTest, EveryFixtureFileRoundTrips) {
  int files = 0;
  peer::ForEachRecordFile([&](const std::string& name, const auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    SCOPED_TRACE(name);
    ++files;
    const std::vector<std::uint8_t> bytes = Encode(value, kLibrary);
    Result<T> back = Decode<T>(bytes);
    // A failed ASSERT returns from this lambda only, so the remaining record files are still
    // visited.
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(*back == value);
    EXPECT_EQ(Encode(*back, kLibrary), bytes);
  });
  // Pins how many files the visitor covers, so a fixture that drops out of the walk can't pass
  // unnoticed. Adding or removing one means changing this number.
  EXPECT_EQ(files, 16);
}

TEST(NrbfRecordTest, NetListFollowsDotNetCapacityAndChangeCounting) {
  NetList<int> list;
  std::vector<int> capacities;
  for (int i = 0; i < 9; ++i) {
    list.Add(i);
    capacities.push_back(list.capacity);
  }
  // The first Add makes room for 4 elements, and a full array doubles: the fifth Add gives 8 and
  // the ninth gives 16.
  EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
  EXPECT_EQ(list.version, 9);
  list.RemoveAt(0);
  list.Clear();
  EXPECT_EQ(list.capacity, 16) << "removing keeps the backing array";
  // Each changing call adds one to the version: nine Adds, then RemoveAt and Clear, make 11. Clear
  // counts once however many elements it removes.
  EXPECT_EQ(list.version, 11);
}

// One Add gives a capacity of 4, so slots 1 to 3 are unused in each of these lists. What they hold
// depends on the element type: null for a record class, 0 for int, a zeroed struct for a value
// type.
TEST(NrbfRecordTest, UnusedCapacityHoldsNullsOrDefaults) {
  NetList<Mezcla> records;
  records.Add({true, "", "e", "p"});
  NetList<int> ints;
  ints.Add(5);
  NetList<Vector2> points;
  points.Add({1, 2});
  // Returns a pointer into the list's value, so the lists below are kept in named locals for as
  // long as the pointer is used.
  const auto items = [](const Value& list) { return list.AsClass()->Find("_items")->AsArray(); };

  const Value recordList = ToValue(records, kLibrary), intList = ToValue(ints, kLibrary);
  const ArrayObject* r = items(recordList);
  ASSERT_EQ(r->items.size(), 4u);
  EXPECT_NE(r->items[0].AsClass(), nullptr);
  EXPECT_TRUE(r->items[3].IsNull());
  // The array carries its element type itself, so the type is known even though three of its four
  // slots are null.
  EXPECT_EQ(r->element, TypeInfo::Class("Mezcla", std::string(kLibrary)));

  const ArrayObject* i = items(intList);
  ASSERT_EQ(i->items.size(), 4u);
  EXPECT_EQ(i->items[3].AsInt32(), 0);

  // Value types fill the slots with default structs, written inline, as .NET does.
  Value pointList = ToValue(points, kLibrary);
  const ArrayObject* p = items(pointList);
  ASSERT_EQ(p->items.size(), 4u);
  EXPECT_TRUE(p->items[3].AsClass()->isValueType);
  EXPECT_EQ(p->items[3].AsClass()->Find("x")->AsSingle(), 0.f);
  // Passing through real bytes shows that the inline default structs are also read back, and that
  // the decoded list equals the source again, unused slots included.
  auto back = FromValue<NetList<Vector2>>(*Read(*Write(pointList)));
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(*back, points);
}

TEST(NrbfRecordTest, EmptyListsShareOneBackingArray) {
  // .NET's empty lists all point at one static empty array; a second empty list of the same
  // element type is therefore a reference to the first one's array.
  peer::SerializableIntListDouble grid{"g", {}};
  // Both rows are added without values, so each holds an empty list of the same element type.
  grid.values.Add({});
  grid.values.Add({});
  Result<Value> root = Read(Encode(grid, kLibrary));
  ASSERT_TRUE(root) << root.error;
  const auto& rows = root->AsClass()->Find("values")->AsClass()->Find("_items")->AsArray()->items;
  // Yields the object behind the row's array, so the comparison below is one of identity. Two
  // distinct arrays that both happened to be empty would fail it.
  const auto backing = [](const Value& row) { return row.AsClass()->Find("values")->AsClass()->Find("_items")->GetObject(); };
  EXPECT_EQ(backing(rows[0]), backing(rows[1]));
}

// Builds the value of a small store, breaks one thing in it, and decodes it.
template <class Change>
std::string DecodeErrorAfter(Change change) {
  NetList<Storing_File> store;
  store.Add(peer::Named("first"));
  store.Add(peer::Named("second"));
  Value value = ToValue(store, kLibrary);
  // The value model hands out const pointers. The cast lets the change edit the very objects that
  // value refers to, so FromValue sees the edit without the tree being rebuilt.
  auto* items = const_cast<ArrayObject*>(value.AsClass()->Find("_items")->AsArray());
  change(*value.AsClass(), *items);
  auto decoded = FromValue<NetList<Storing_File>>(value);
  return decoded ? std::string("decoded") : decoded.error;
}

// Gives write access to the class object behind a value. The value must hold a class, because the
// pointer is dereferenced unchecked.
ClassObject& Mutable(const Value& v) { return *const_cast<ClassObject*>(v.AsClass()); }

// A path starts with the list index in brackets and then adds member names with dots, so a fault
// inside the second record's part reads "[1].part.int_value". An error about the outermost list
// has no path in front.
TEST(NrbfRecordTest, DecodeErrorsNameTheMemberPath) {
  struct Case {
    const char* name;
    std::string error;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"wrong primitive",
       DecodeErrorAfter([](const ClassObject&, ArrayObject& items) {
         // Values sit in the order of the class's members, and the third one here is int_value.
         // The text "10" is not converted to a number: the stored type must match.
         Mutable(*Mutable(items.items[1]).Find("part")).values[2] = Value::String("10");
       }),
       "[1].part.int_value: expected Int32, found String"},
      {"wrong record class",
       DecodeErrorAfter([](const ClassObject&, ArrayObject& items) {
         // The description is held by a shared pointer that other records may use too. Copying it
         // before renaming keeps the damage to record 0.
         auto other = std::make_shared<ClassInfo>(*Mutable(items.items[0]).info);
         other->name = "Storing_Files";
         Mutable(items.items[0]).info = other;
       }),
       "[0]: expected class Storing_File, found class Storing_Files"},
      {"missing member",
       DecodeErrorAfter([](const ClassObject&, ArrayObject& items) {
         auto other = std::make_shared<ClassInfo>(*Mutable(items.items[0]).info);
         // Only the name in the description changes and the value stays in place. The member still
         // counts as missing, because the decoder looks members up by name.
         other->members[0].name = "code_name";
         Mutable(items.items[0]).info = other;
       }),
       "[0]: class Storing_File has no member codename"},
      {"size beyond capacity",
       DecodeErrorAfter([](const ClassObject& list, ArrayObject&) { const_cast<ClassObject&>(list).values[1] = Value::Int32(9); }),
       "list size 9 outside its capacity 4"},
      {"negative size",
       DecodeErrorAfter([](const ClassObject& list, ArrayObject&) { const_cast<ClassObject&>(list).values[1] = Value::Int32(-1); }),
       "list size -1 outside its capacity 4"},
      {"array where a string belongs",
       DecodeErrorAfter([](const ClassObject&, ArrayObject& items) {
         Mutable(items.items[0]).values[0] = MakeArray(TypeInfo::String(), {});
       }),
       "[0].codename: expected String, found array of String"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error, c.expected);
  }
  // A list of another element type is not this list.
  NetList<std::string> names;
  names.Add("x");
  // The element type is part of the generic class name, so a list of strings is told apart from a
  // list of records by that name.
  auto wrong = FromValue<NetList<Storing_File>>(ToValue(names, kLibrary));
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error, "expected a list of Storing_File, found class System.Collections.Generic.List`1[[System.String, mscorlib, "
                         "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
}

TEST(NrbfRecordTest, NullsReadAsDefaultsUnlessOptional) {
  // A default record is converted only to obtain its class description, which is then reused for
  // an object whose two members are both null.
  auto info = ToValue(Storing_File{}, kLibrary).AsClass()->info;
  Value nulls = MakeClass(info, {Value(), Value()});
  auto decoded = FromValue<Storing_File>(nulls);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded->codename, "");
  EXPECT_EQ(decoded->part, peer::Storing_File_Part{});
  EXPECT_FALSE(decoded->part.string_value.has_value()) << "an optional string stays absent";
}

// Puts Nullable around a string, a record, a whole list and a list's elements. NrbfFields fixes
// the member order, and the test below relies on it when it passes four values by position.
struct Holder {
  Nullable<std::string> text;
  Nullable<peer::ExpData> record;
  Nullable<NetList<std::int32_t>> list;
  NetList<Nullable<std::string>> names;
  static constexpr std::string_view nrbfClassName = "Holder";
  static constexpr auto NrbfFields() {
    return std::tuple{Field{"text", &Holder::text}, Field{"record", &Holder::record}, Field{"list", &Holder::list},
                      Field{"names", &Holder::names}};
  }
  bool operator==(const Holder&) const = default;
};

// A null read into a Nullable reads as the default and comes back as null, on both paths; any
// value given to it, by assignment or in place, is written as that value.
TEST(NrbfRecordTest, NullableKeepsANullItRead) {
  auto info = ToValue(Holder{}, kLibrary).AsClass()->info;
  NetList<Nullable<std::string>> withNull;
  withNull.Add(Nullable<std::string>::Null());
  withNull.Add("b");
  // The stream is built from the value model, with nulls for the first three members and a null as
  // the first name, so it doesn't depend on how Holder itself is encoded.
  const auto bytes = *Write(MakeClass(info, {Value(), Value(), Value(), ToValue(withNull, kLibrary)}));
  // Both decoders read the same bytes and must agree, and both encoders must then give those bytes
  // back.
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "generic");
    Result<Holder> read = direct ? Decode<Holder>(bytes) : DecodeGeneric<Holder>(bytes);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read->text, "");
    // The null mark is kept beside the default value: text compares equal to "" and still reports
    // that it was null.
    EXPECT_TRUE(read->text.IsNull() && read->record.IsNull() && read->list.IsNull() && read->names.items[0].IsNull());
    EXPECT_EQ(read->record.exp, 0.f);
    EXPECT_TRUE(read->list.items.empty());
    EXPECT_EQ(Encode(*read, kLibrary), bytes);
    EXPECT_EQ(EncodeGeneric(*read, kLibrary), bytes);

    // Works on a copy. Every change below must clear the null mark, otherwise the new value would
    // be lost when it is written.
    Holder changed = *read;
    changed.text += "x";      // in place
    changed.record.add = 1;   // in place
    changed.list = NetList<std::int32_t>{};  // assigned: an empty list, not null
    changed.names.items[0] = "";  // assigned: "" is not null
    EXPECT_FALSE(changed.text.IsNull() || changed.record.IsNull() || changed.list.IsNull() || changed.names.items[0].IsNull());
    auto back = Decode<Holder>(Encode(changed, kLibrary));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, changed);
    EXPECT_FALSE(back->list.IsNull());
    EXPECT_FALSE(back->names.items[0].IsNull());
  }
  // Null and default are different values.
  EXPECT_NE(Nullable<std::string>::Null(), Nullable<std::string>(""));
}

TEST(NrbfRecordTest, MembersAreFoundByNameAndExtrasIgnored) {
  // A stream from an older or newer build may order members differently or carry more.
  auto info = std::make_shared<ClassInfo>(ClassInfo{"Mezcla", "Other, Version=1.0.0.0", {
      {"password", TypeInfo::String()},
      {"retired", TypeInfo::Primitive(PrimitiveType::Int32)},
      {"encryption", TypeInfo::String()},
      {"value", TypeInfo::String()},
      {"isEncrypted", TypeInfo::Primitive(PrimitiveType::Boolean)},
  }});
  // The values follow the stream's member order, not that of Mezcla. Matched by name they give
  // true, "", "text" and "pw", while the 3 in retired is dropped. The library name also differs
  // from the usual one and doesn't prevent decoding.
  Value v = MakeClass(info, {Value::String("pw"), Value::Int32(3), Value::String("text"), Value::String(""), Value::Boolean(true)});
  auto decoded = FromValue<Mezcla>(*Read(*Write(v)));
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(*decoded, (Mezcla{true, "", "text", "pw"}));
}

TEST(NrbfRecordTest, RootOfAnotherClassIsNoRecord) {
  auto bytes = Encode(peer::TheUnlockedValue{42}, kLibrary);
  auto asOther = Decode<peer::BoolFile>(bytes);
  ASSERT_FALSE(asOther);
  EXPECT_EQ(asOther.error, "expected class BoolFile, found class TheUnlockedValue");
  // Cutting off the last byte damages the stream, and the class is wrong as well. The expected
  // error is the one about the stream.
  auto damaged = Decode<peer::BoolFile>(std::span(bytes).first(bytes.size() - 1));
  ASSERT_FALSE(damaged);
  EXPECT_NE(damaged.error.find("stream ends"), std::string::npos) << damaged.error;
}

TEST(NrbfRecordTest, IntArrayBytesCarryTheMemoryStreamBuffer) {
  // Buffer lengths that Mono's MemoryStream.GetBuffer() returns after BinaryFormatter wrote an
  // int[] of n elements (stream length 28 + 4n).
  const std::vector<std::pair<int, std::size_t>> sizes = {
      {0, 256},     {1, 256},     {57, 256},    {58, 512},    {100, 512},   {121, 512},    {122, 1030},    {123, 1038},
      {1000, 8054}, {1017, 8190}, {1018, 8198}, {1024, 8246}, {2000, 8246}, {3000, 16492}, {5000, 32984}, {100000, 527744}};
  // The stream takes 28 + 4n bytes. For 57 elements that is exactly 256, for 58 it is 260 and the
  // buffer becomes 512, and 121 elements fill those 512 exactly. After that the sizes are no
  // powers of two: 122 elements need 516 bytes and get 1030.
  for (const auto& [n, buffer] : sizes) {
    SCOPED_TRACE(n);
    const auto ints = peer::Ints(n);
    const auto bytes = FromIntToByte(ints);
    EXPECT_EQ(bytes.size(), buffer);
    // The buffer is usually longer than the stream in it, so the decoder has to accept trailing
    // bytes: with no elements, 28 bytes of stream sit in a buffer of 256.
    EXPECT_EQ(FromByteToInt(bytes), ints);
  }
  EXPECT_EQ(FromByteToInt({}), std::nullopt);
  EXPECT_EQ(FromByteToInt(Encode(std::vector<float>{1.f}, kLibrary)), std::nullopt) << "a float[] root is no int array";
  EXPECT_EQ(FromByteToInt(Encode(peer::TheUnlockedValue{1}, kLibrary)), std::nullopt);
}

TEST(NrbfRecordTest, JsonPictureOfARecord) {
  BricksBlock b;
  b.health = 3;
  b.normalGravity = {0.5f, -1.f};
  b.fireStrenght = std::numeric_limits<float>::infinity();
  const auto json = ToJson(ToValue(std::vector<std::optional<BricksBlock>>{b, std::nullopt}, kLibrary));
  ASSERT_TRUE(json.is_array());
  EXPECT_EQ(json[0]["$class"], "BricksBlock");
  EXPECT_EQ(json[0]["health"], 3);
  EXPECT_EQ(json[0]["normalGravity"]["y"], -1.0);
  // JSON has no number for infinity, so it is written as a string.
  EXPECT_EQ(json[0]["fireStrenght"], "Infinity");
  EXPECT_TRUE(json[1].is_null());
  EXPECT_EQ(json[0].begin().key(), "$class");
  // Keys sorted by name would also put "$class" first, since '$' sorts before letters, but
  // "health" would then come before "powerUpValue". This line is the one that proves declaration
  // order.
  EXPECT_EQ(std::next(json[0].begin()).key(), "powerUpValue") << "members in declaration order";
}

}  // namespace
}  // namespace inward::nrbf
