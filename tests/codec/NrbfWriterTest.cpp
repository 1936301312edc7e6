// The writer's layout against streams Mono's BinaryFormatter wrote (fuzz/corpus/nrbf, committed
// output of tests/dotnet/Peer.cs), and its refusals of malformed graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "codec/Nrbf.h"

namespace inward::nrbf {
namespace {

// Ends in a slash because file names are appended to it directly. The source directory comes from
// the build as a macro.
const std::string kCorpus = std::string(INWARD_SOURCE_DIR) + "/fuzz/corpus/nrbf/";

// Counts overlapping matches too, since the search resumes one byte after each hit: {1, 1} is
// found twice in {1, 1, 1}. The needle must not be empty, or every position would count.
int Count(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
  int n = 0;
  for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) ++n;
  return n;
}
bool Contains(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) { return Count(hay, needle) > 0; }

TEST(NrbfWriterTest, MonoStreamsRoundTripByteForByte) {
  const auto names = Files::ListFiles(kCorpus);
  // Guards against an empty or misplaced corpus folder, with which the loop would check nothing
  // and pass.
  ASSERT_GE(names.size(), 20u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = *Files::ReadAll(kCorpus + name);
    Result<Value> root = Read(bytes);
    ASSERT_TRUE(root) << root.error;
    // No library name is passed here: what the writer needs must already be in the value that was
    // read.
    Result<std::vector<std::uint8_t>> again = Write(*root);
    ASSERT_TRUE(again) << again.error;
    if (name.starts_with("ints_")) {
      // MemoryStream.GetBuffer() output: the stream, then zeros up to the buffer's capacity.
      ASSERT_LE(again->size(), bytes.size());
      // This form of std::equal reads as many bytes from the file as the new stream has, so the
      // length check has to come first.
      EXPECT_TRUE(std::equal(again->begin(), again->end(), bytes.begin()));
      EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(again->size()), bytes.end(), [](auto b) { return b == 0; }));
      continue;
    }
    EXPECT_TRUE(*again == bytes) << "our layout differs from BinaryFormatter's (" << again->size() << " vs " << bytes.size() << " bytes)";
  }
}

// A single null is one byte, 10. Runs of 2 to 255 take 13 and a one-byte count. From 256 on it is
// 14 with a four-byte count, lowest byte first, so 256 is 00 01 00 00.
TEST(NrbfWriterTest, NullRunsUseTheSmallestRecord) {
  struct Case {
    int nulls;
    std::vector<std::uint8_t> record;
  };
  const std::vector<Case> cases = {
      {1, {10}},
      {2, {13, 2}},
      {255, {13, 255}},
      {256, {14, 0x00, 0x01, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nulls);
    std::vector<Value> items{Value::Int32(1)};
    // Resizing appends default values, which are null. The integers on both sides mark the ends of
    // the run, so a split or shorter run can't match the expected bytes.
    items.resize(1 + static_cast<std::size_t>(c.nulls));
    items.push_back(Value::Int32(2));
    auto bytes = Write(MakeArray(TypeInfo::Object(), items));
    ASSERT_TRUE(bytes) << bytes.error;
    // MemberPrimitiveTyped 1, the run, MemberPrimitiveTyped 2.
    std::vector<std::uint8_t> expected{8, 8, 1, 0, 0, 0};
    expected.insert(expected.end(), c.record.begin(), c.record.end());
    expected.insert(expected.end(), {8, 8, 2, 0, 0, 0});
    EXPECT_TRUE(Contains(*bytes, expected));
  }
}

TEST(NrbfWriterTest, SharedObjectsAreWrittenOnceAndReadBackShared) {
  auto info = std::make_shared<ClassInfo>(ClassInfo{"Leaf", "Lib", {{"n", TypeInfo::Primitive(PrimitiveType::Int32)}}});
  Value leaf = MakeClass(info, {Value::Int32(7)});
  Value text = Value::String("same");
  // Items 0, 1 and 4 are one object, the last through a new handle made from its pointer. Items 2
  // and 3 come from separate calls with the same text, so they test that strings are merged by
  // content.
  Value root = MakeArray(TypeInfo::Object(), {leaf, leaf, text, Value::String("same"), Value::Of(leaf.GetObject())});
  auto bytes = Write(root);
  ASSERT_TRUE(bytes) << bytes.error;
  Result<Value> back = Read(*bytes);
  ASSERT_TRUE(back) << back.error;
  const auto& items = back->AsArray()->items;
  EXPECT_EQ(items[0].GetObject(), items[1].GetObject());
  EXPECT_EQ(items[0].GetObject(), items[4].GetObject());
  EXPECT_EQ(items[2].GetObject(), items[3].GetObject()) << "equal texts are one string object";
  EXPECT_EQ(Count(*bytes, {'L', 'e', 'a', 'f'}), 1) << "the class is described once";
  EXPECT_EQ(Count(*bytes, {'s', 'a', 'm', 'e'}), 1) << "the text is written once";
}

TEST(NrbfWriterTest, RefusesMalformedGraphs) {
  auto two = std::make_shared<ClassInfo>(ClassInfo{"Two", "Lib",
                                                   {{"a", TypeInfo::Primitive(PrimitiveType::Int32)}, {"b", TypeInfo::String()}}});
  auto noLibrary = std::make_shared<ClassInfo>(ClassInfo{"Holder", "Lib", {{"x", TypeInfo::Class("Thing", "")}}});
  // A value type is written inline, so one that contains itself would never end. The writer must
  // stop at a depth limit. It is built by hand because the object has to exist before it can point
  // to itself.
  auto selfInline = std::make_shared<ClassObject>();
  selfInline->info = std::make_shared<ClassInfo>(ClassInfo{"Loop", "Lib", {{"next", TypeInfo::Class("Loop", "Lib")}}});
  selfInline->isValueType = true;
  selfInline->values = {Value::Of(selfInline)};
  auto badArray = std::make_shared<ArrayObject>();
  badArray->element = TypeInfo::Primitive(PrimitiveType::Int32);
  // The lengths promise three elements while only one is present. Writing that would leave a
  // reader waiting for two more.
  badArray->lengths = {3};
  badArray->items = {Value::Int32(1)};

  struct Case {
    const char* name;
    Value root;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"primitive root", Value::Int32(1), "the root must be an object"},
      {"null root", Value(), "the root must be an object"},
      {"too few values", MakeClass(two, {Value::Int32(1)}), "has 1 values for 2 members"},
      {"string in an Int32 member", MakeClass(two, {Value::String("1"), Value()}), "Two.a: expected a Int32"},
      {"Single in an Int32 array", MakeArray(TypeInfo::Primitive(PrimitiveType::Int32), {Value::Single(1)}), "array of Int32 holds another value"},
      {"items and lengths disagree", Value::Of(badArray), "array items do not match its lengths"},
      {"class type without library", MakeClass(noLibrary, {Value()}), "class type Thing without a library name"},
      {"value type inside itself", MakeArray(TypeInfo::Class("Loop", "Lib"), {Value::Of(selfInline)}), "value types nested deeper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = Write(c.root);
    ASSERT_FALSE(bytes);
    // Looks for a part of the message only, so the writer may put more detail around it.
    EXPECT_NE(bytes.error.find(c.error), std::string::npos) << bytes.error;
  }
  selfInline->values.clear();  // break the cycle for the leak checker
}

// The array's only element is the array itself. Unlike an inline value type it can be written,
// because the inner occurrence is a reference to an object already begun.
TEST(NrbfWriterTest, ReferenceLoopsAreWrittenButRefusedOnReading) {
  auto array = std::make_shared<ArrayObject>();
  array->element = TypeInfo::Object();
  array->items = {Value::Of(array)};
  array->lengths = {1};
  auto bytes = Write(Value::Of(array));
  // Breaks the ownership cycle as soon as the bytes exist. It comes before the assertion, which
  // would otherwise return early and leak the array.
  array->items.clear();
  ASSERT_TRUE(bytes) << bytes.error;
  Result<Value> back = Read(*bytes);
  ASSERT_FALSE(back);
  EXPECT_NE(back.error.find("reference loop"), std::string::npos) << back.error;
}

}  // namespace
}  // namespace inward::nrbf
